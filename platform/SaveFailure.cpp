/*
 * Runs a write and turns its file failures into messages that name the path.
 */
#include "platform/SaveFailure.h"

#include "platform/AtomicFile.h"
#include "platform/IoError.h"

#include <stdexcept>

void WriteNamingFailures(const std::string& path, const std::function<void()>& write) {
    try {
        write();
    } catch (const ECreateError& error) {
        // The new exception is a plain runtime_error, so callers get the text but no code or
        // errno.
        throw std::runtime_error(std::string(error.what()) + ": cannot create file " + path + ": " +
                                 io::CreateFailureReason(error.systemError()));
    } catch (const io::EInOutError& error) {
        throw std::runtime_error(std::string(error.what()) + ": " + path + " could not be written");
    }
}
