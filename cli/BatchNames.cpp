/*
 * Works out output paths for a batch from the text of the input paths. The inputs' folders are
 * made absolute first, so that relative and absolute spellings compare alike; their common
 * beginning is then found, and what lies below it is rebuilt under the output folder.
 */
#include "cli/BatchNames.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The input's folder as an absolute path without "." or "..", as the user spelled it: links are
// not followed, so the mirrored folders are the ones the user named.
fs::path FolderOf(const std::string& input) {
    std::error_code error;
    fs::path path = fs::absolute(fs::path(input), error);
    if (error)
        path = fs::path(input);
    return path.lexically_normal().parent_path();
}

fs::path SharedFolder(const std::vector<fs::path>& folders) {
    fs::path shared = folders.front();
    for (const fs::path& folder : folders) {
        fs::path common;
        // Whole path components are compared, not characters: /a/bc and /a/bd share /a.
        for (auto a = shared.begin(), b = folder.begin();
             a != shared.end() && b != folder.end() && *a == *b; ++a, ++b)
            common /= *a;
        shared = common;
    }
    return shared;
}

} // namespace

std::vector<std::string> BatchOutputNames(const std::vector<std::string>& inputs,
                                          const std::string& folder, const std::string& extension) {
    std::vector<fs::path> folders;
    folders.reserve(inputs.size());
    for (const std::string& input : inputs)
        folders.push_back(FolderOf(input));
    const fs::path shared = folders.empty() ? fs::path() : SharedFolder(folders);
    std::vector<std::string> names;
    names.reserve(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        fs::path output(folder);
        // The relative path is "." for an input in the shared folder itself, as with a single
        // input, and such a file goes straight into the output folder.
        if (const fs::path below = folders[i].lexically_relative(shared);
            !below.empty() && below != ".")
            output /= below;
        output /= fs::path(inputs[i]).stem();
        // Appended as text, so "x.tar.gz" keeps its inner dot and becomes "x.tar" plus the
        // extension.
        names.push_back(output.string() + extension);
    }
    return names;
}
