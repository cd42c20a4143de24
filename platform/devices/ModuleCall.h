#pragma once
// Calling another module library of the same host through its GetDllForm, with the twenty
// arguments every module of the host takes (texts as zero-terminated UTF-8). The library is
// loaded by its Windows file name from the host folder only (see Library.h) and stays
// loaded for the rest of the process: the windows it made may outlive the call.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace devices {

// The entry every module exports; the same signature as the host contract's.
extern "C" {
typedef std::uintptr_t (*ModuleEntry)(void* HostApplication, int HostReserved1, int FormID, int HostReserved2,
                                      int FormType, const char* DCode, const char* DName, const char* FormPara,
                                      const char* Formname, const char* FormPara1, const char* FormPara2,
                                      const char* FormPara3, const char* FormPara4, const char* FormPara5,
                                      const char* FormPara6, const char* FormPara7, const char* FormPara8,
                                      const char* FormPara9, const char* FormPara10, const char* ConnStr);
}

inline constexpr const char* kModuleEntryName = "GetDllForm";

struct ModuleCallArgs {
    void* application = nullptr;  // the host's application object; null = this process's
    int formId = 0;
    int formType = 0;
    QString dCode;
    QString dName;
    QString formPara;
    QString formName;
    QStringList formParas;  // FormPara1 .. FormPara10; missing ones are passed empty
    QString connStr;
    // Above 0: FormPara is passed as a writable buffer of this many bytes (the text, padded
    // with blanks, plus a closing zero) that the callee may overwrite with its answer.
    int answerSize = 0;
};

struct ModuleCallResult {
    enum class Status {
        Called,    // the entry ran; window is its result
        NotLoaded, // name refused, file missing or the loader failed (error tells which)
        NoEntry,   // loaded, but it exports no GetDllForm
    };
    Status status = Status::NotLoaded;
    std::uintptr_t window = 0;
    QString fileName;  // the file the name mapped to; empty when the name was refused
    QString error;
    QByteArray answer;  // with answerSize: the buffer up to its first zero byte

    bool called() const { return status == Status::Called; }
};

// Loads the library and calls its entry once. The callee runs on the calling thread and
// may open windows or run a modal loop before it returns.
ModuleCallResult callModule(const QString& windowsName, const ModuleCallArgs& args);

}  // namespace devices
