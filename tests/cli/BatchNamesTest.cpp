#include "cli/BatchNames.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

TEST(BatchOutputNames, OneFolderIsFlatAndSeveralAreMirroredFromTheFolderTheyShare) {
    const struct {
        Names inputs;
        std::string folder;
        Names outputs;
    } cases[] = {
        {{"a.txt", "b.col", "c.tar.mcp"}, "out", {"out/a.html", "out/b.html", "out/c.tar.html"}},
        {{"x/a.txt", "y/a.txt"}, "out", {"out/x/a.html", "out/y/a.html"}},
        {{"art/x/a.txt", "art/y/z/b.txt"}, "out/", {"out/x/a.html", "out/y/z/b.html"}},
        {{"x/a.txt", "a.txt"}, "out", {"out/x/a.html", "out/a.html"}},
        {{"/srv/p/a.txt", "/srv/q/b.txt"}, "/tmp/out", {"/tmp/out/p/a.html", "/tmp/out/q/b.html"}},
        {{"/a.txt", "/srv/b.txt"}, "out", {"out/a.html", "out/srv/b.html"}},
        // One folder however it is spelled.
        {{"x/../y/a.txt", "./y/b.txt", "y//c.txt"},
         "out",
         {"out/a.html", "out/b.html", "out/c.html"}},
        // A name keeps its bytes, valid UTF-8 or not, and a name that starts with a dot keeps it.
        {{"bad\xff\xfe.txt", ".hidden"}, "out", {"out/bad\xff\xfe.html", "out/.hidden.html"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.inputs));
        EXPECT_EQ(BatchOutputNames(c.inputs, c.folder, ".html"), c.outputs);
    }
}

} // namespace
