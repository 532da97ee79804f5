/*
 * Checks a small file layer that reads only regular files and creates files only when none exist.
 * Each test builds real file-system objects in a TemporaryFolder: data, empty files, symlinks, a
 * FIFO, a folder, a socket and device files. It then compares the FileProblem returned, the bytes
 * read and the errno kept. openRegularFile and readRegularFile must agree on every case, and a
 * refusal leaves the byte vector empty. writeNewFile returns 0 or the errno of its failure.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/regular_file.h"
#include "temporary_folder.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Every kind of thing that can stand where a file is expected. None of them may block: a FIFO
// with no writer would hang open() for ever, and the test with it.
TEST(RegularFile, EveryKindOfFileIsReadOrRefusedWithoutBlocking) {
    TemporaryFolder folder;
    // An empty path means the folder could not be made, and every path below would then be wrong.
    ASSERT_FALSE(folder.path.empty());
    std::ofstream(folder / "data") << "abc";
    std::ofstream(folder / "empty");
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder");
    std::filesystem::create_symlink(folder / "data", folder / "link");
    std::filesystem::create_symlink(folder / "fifo", folder / "fifo-link");
    // A link whose target is missing counts as NotFound, the same as a missing path.
    std::filesystem::create_symlink(folder / "gone", folder / "dangling");

    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = folder / "socket";
    // The path must fit in sun_path with room for its terminating zero, which the zeroed address
    // provides. Binding creates the socket file.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const struct {
        std::string path;
        FileProblem problem;
        Bytes contents;
    } cases[] = {
        {folder / "data", FileProblem::None, {'a', 'b', 'c'}},
        {folder / "empty", FileProblem::None, {}},
        {folder / "link", FileProblem::None, {'a', 'b', 'c'}},
        {folder / "missing", FileProblem::NotFound, {}},
        {folder / "dangling", FileProblem::NotFound, {}},
        {folder / "data/below", FileProblem::NotFound, {}},
        {folder / "fifo", FileProblem::NotRegular, {}},
        {folder / "fifo-link", FileProblem::NotRegular, {}},
        {folder / "folder", FileProblem::NotRegular, {}},
        {socketPath, FileProblem::NotRegular, {}},
        {"/dev/null", FileProblem::NotRegular, {}},
        {"/dev/zero", FileProblem::NotRegular, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The preset value is one that no case expects, so each case shows the function wrote its
        // own answer.
        FileProblem problem = FileProblem::Unreadable;
        int error = -1;
        const int descriptor = openRegularFile(c.path.c_str(), problem, error);
        EXPECT_EQ(problem, c.problem);
        // A descriptor comes back exactly when the file is accepted, and it is closed so that
        // cases do not leak.
        EXPECT_EQ(descriptor >= 0, c.problem == FileProblem::None);
        if (descriptor >= 0) {
            close(descriptor);
        }
        // Starting with one byte shows that reading replaces the vector's contents, and that a
        // refusal leaves it empty. The limit is 1 << 20 = 1048576 bytes.
        Bytes bytes{'x'};
        EXPECT_EQ(readRegularFile(c.path.c_str(), 1 << 20, bytes, error), c.problem);
        EXPECT_EQ(bytes, c.contents);
    }
    close(listener);
}

TEST(RegularFile, ALimitRefusesLargerFilesAndAcceptsItsOwnSize) {
    TemporaryFolder folder;
    std::ofstream(folder / "four") << "1234";
    Bytes bytes;
    int error = 0;
    // A limit equal to the file's 4 bytes is accepted. A limit of 3 is refused, and the 4 bytes
    // from the previous read are cleared.
    EXPECT_EQ(readRegularFile((folder / "four").c_str(), 4, bytes, error), FileProblem::None);
    EXPECT_EQ(bytes.size(), 4u);
    EXPECT_EQ(readRegularFile((folder / "four").c_str(), 3, bytes, error), FileProblem::TooLarge);
    EXPECT_TRUE(bytes.empty());
}

TEST(RegularFile, AFileWithoutReadPermissionIsUnreadable) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    TemporaryFolder folder;
    std::ofstream(folder / "secret") << "x";
    // Mode 0 takes away every permission, so opening fails with EACCES. describeFileProblem then
    // gives the system's text for that errno.
    chmod((folder / "secret").c_str(), 0);
    Bytes bytes;
    int error = 0;
    EXPECT_EQ(readRegularFile((folder / "secret").c_str(), 10, bytes, error),
              FileProblem::Unreadable);
    EXPECT_EQ(error, EACCES);
    EXPECT_STREQ(describeFileProblem(FileProblem::Unreadable, error), "Permission denied");
}

TEST(NewFile, NeverOverwritesNorFollowsALink) {
    TemporaryFolder folder;
    const std::string path = folder / "shot.png";
    const unsigned char first[] = {1, 2, 3};
    const unsigned char second[] = {9};
    // The first write creates the file. A second write to the same path returns EEXIST and keeps
    // the first bytes. A dangling link is also reported as EEXIST without creating its target, and
    // a missing folder gives ENOENT.
    EXPECT_EQ(writeNewFile(path.c_str(), first, sizeof first), 0);
    Bytes bytes;
    int error = 0;
    ASSERT_EQ(readRegularFile(path.c_str(), 100, bytes, error), FileProblem::None);
    EXPECT_EQ(bytes, (Bytes{1, 2, 3}));
    EXPECT_EQ(writeNewFile(path.c_str(), second, sizeof second), EEXIST);
    ASSERT_EQ(readRegularFile(path.c_str(), 100, bytes, error), FileProblem::None);
    EXPECT_EQ(bytes, (Bytes{1, 2, 3}));
    // A dangling link is not followed into a file of someone else's choosing.
    const std::string link = folder / "link.png";
    std::filesystem::create_symlink(folder / "elsewhere.png", link);
    EXPECT_EQ(writeNewFile(link.c_str(), second, sizeof second), EEXIST);
    EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere.png"));
    EXPECT_EQ(writeNewFile((folder / "none/shot.png").c_str(), second, sizeof second), ENOENT);
}

} // namespace
