#pragma once
// The module's only export. Argument 1 is the host's application object (its QApplication);
// the host's main window holds a QMdiArea as its central widget.
#include "module/host/HostContract.h"

extern "C" __attribute__((visibility("default"))) uintptr_t GetDllForm(
    void* HostApplication, int HostReserved1, int FormID, int HostReserved2, int FormType, const char* DCode,
    const char* DName, const char* FormPara, const char* Formname, const char* FormPara1, const char* FormPara2,
    const char* FormPara3, const char* FormPara4, const char* FormPara5, const char* FormPara6,
    const char* FormPara7, const char* FormPara8, const char* FormPara9, const char* FormPara10,
    const char* ConnStr) noexcept;

// What the library does when it is unloaded: frees the data module if it still exists.
void FinalizeModule();
