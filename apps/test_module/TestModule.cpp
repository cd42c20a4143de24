// A stand-in for another module of the host, for tests. GetDllForm records its arguments
// and returns FormID as its window id, so FormID 0 plays a module that opened nothing.
// When FormPara2 is "answer" it writes FormPara1 into the FormPara buffer, as a module
// that answers its caller does (at most as many bytes as the buffer holds). With
// TEST_MODULE_CALLS naming a file, each call's record is appended to it as a line, so a test
// can see what a host in another process passed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define TEST_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string lastCall;
int calls = 0;

}  // namespace

// Every argument of the last call joined by '|', the pointers as "app" or "null" and the
// integers in decimal; empty before the first call.
TEST_MODULE_EXPORT const char* TestModuleLastCall()
{
    return lastCall.c_str();
}

TEST_MODULE_EXPORT int TestModuleCallCount()
{
    return calls;
}

#ifndef TEST_MODULE_NO_ENTRY
static std::string text(const char* s)
{
    return s ? std::string(s) : std::string("(null)");
}

TEST_MODULE_EXPORT std::uintptr_t GetDllForm(void* HostApplication, int HostReserved1, int FormID, int HostReserved2,
                                             int FormType, const char* DCode, const char* DName, char* FormPara,
                                             const char* Formname, const char* FormPara1, const char* FormPara2,
                                             const char* FormPara3, const char* FormPara4, const char* FormPara5,
                                             const char* FormPara6, const char* FormPara7, const char* FormPara8,
                                             const char* FormPara9, const char* FormPara10, const char* ConnStr)
{
    ++calls;
    lastCall = std::string(HostApplication ? "app" : "null") + '|' + std::to_string(HostReserved1) + '|' +
               std::to_string(FormID) + '|' + std::to_string(HostReserved2) + '|' + std::to_string(FormType);
    for (const char* s : {DCode, DName, static_cast<const char*>(FormPara), Formname, FormPara1, FormPara2,
                          FormPara3, FormPara4, FormPara5, FormPara6, FormPara7, FormPara8, FormPara9, FormPara10,
                          ConnStr})
        lastCall += '|' + text(s);
    if (FormPara && FormPara1 && FormPara2 && std::strcmp(FormPara2, "answer") == 0) {
        const std::size_t room = std::strlen(FormPara);
        const std::size_t n = std::min(room, std::strlen(FormPara1));
        std::memcpy(FormPara, FormPara1, n);
        FormPara[n] = '\0';
    }
    if (const char* log = std::getenv("TEST_MODULE_CALLS"))
        if (std::FILE* f = std::fopen(log, "a")) {
            std::fprintf(f, "%s\n", lastCall.c_str());
            std::fclose(f);
        }
    return static_cast<std::uintptr_t>(FormID);
}
#endif
