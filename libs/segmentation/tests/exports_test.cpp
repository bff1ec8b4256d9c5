// Every export of the library is bound by name from the shared library's dynamic symbol table.
#include <gtest/gtest.h>

#include "ostrel/column_split.h"

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

const char* const kExports[] = {
    "g_GetSplitOstrelOfWord",    "g_GetSplitOstrelOfImage", "g_GetSplitOstrel2",
    "g_ManualSplitGroupVector",  "g_GetOutlineOflistPoint", "g_GetCreateImageOfComplexline",
    "g_OpencvapproxPolyDPlistPoint", "g_GetSkeletonLine",   "g_GetComplexLineSkeletonLine",
    "g_SortlistOfPrimitivePath",
};

// Runs nm on the library (no shell) and returns its output.
std::string DynamicSymbols(const std::string& lib) {
    int fd[2];
    if (pipe(fd) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fd[1], 1);
        close(fd[0]);
        close(fd[1]);
        execlp("nm", "nm", "-D", "-C", "--defined-only", lib.c_str(), (char*)nullptr);
        // Reached only when nm could not be started. The output then stays empty, which the test
        // reports.
        _exit(127);
    }
    // The parent must give up its own write end, or read would never see the end of the output.
    close(fd[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fd[0], buf, sizeof buf)) > 0;) out.append(buf, (size_t)n);
    close(fd[0]);
    int status = 0;
    // Reaps the child after the pipe is drained; waiting first could block both sides once nm
    // fills the pipe.
    waitpid(pid, &status, 0);
    return out;
}

}  // namespace

TEST(OstrelExports, EveryExportIsBoundByName) {
    Dl_info info{};
    // The address of one export leads to the file of the loaded object that holds it.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&g_GetSplitOstrel2), &info), 0);
    ASSERT_NE(info.dli_fname, nullptr);
    const std::string syms = DynamicSymbols(info.dli_fname);
    ASSERT_FALSE(syms.empty()) << "nm gave nothing for " << info.dli_fname;
    // T marks a global code symbol. The bracket from the demangled parameter list ends the name,
    // so a longer name with the same start does not match.
    for (const char* name : kExports) EXPECT_NE(syms.find(std::string(" T ") + name + "("), std::string::npos) << name;
}
