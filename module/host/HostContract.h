/* The entry point a host program calls, once per screen the operator opens.
   Texts are zero-terminated UTF-8. The result is the screen's window id, 0 on failure. */
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uintptr_t (*GetDllFormProc)(void* HostApplication, int HostReserved1, int FormID, int HostReserved2,
                                    int FormType, const char* DCode, const char* DName, const char* FormPara,
                                    const char* Formname, const char* FormPara1, const char* FormPara2,
                                    const char* FormPara3, const char* FormPara4, const char* FormPara5,
                                    const char* FormPara6, const char* FormPara7, const char* FormPara8,
                                    const char* FormPara9, const char* FormPara10, const char* ConnStr);

#ifdef __cplusplus
}
#endif
