/*
 * Marshals the arguments into UTF-8 buffers, calls the entry of another module and collects its
 * window and optional answer. The result starts as NotLoaded, so an early return after a failed
 * load needs only the error text.
 */
#include "platform/devices/ModuleCall.h"

#include "platform/devices/Library.h"

#include <QCoreApplication>

#include <array>

namespace devices {

ModuleCallResult callModule(const QString& windowsName, const ModuleCallArgs& args)
{
    ModuleCallResult result;
    Library lib;
    const bool loaded = lib.load(windowsName);
    result.fileName = lib.fileName();
    if (!loaded) {
        result.error = lib.errorString();
        return result;
    }
    const auto entry = lib.function<ModuleEntry>(kModuleEntryName);
    // Loading it again only raises the loader's use count, so releasing every time is safe.
    lib.release();
    if (!entry) {
        result.status = ModuleCallResult::Status::NoEntry;
        return result;
    }

    // The texts must live until the call returns.
    const QByteArray dCode = args.dCode.toUtf8();
    const QByteArray dName = args.dName.toUtf8();
    const QByteArray formName = args.formName.toUtf8();
    const QByteArray connStr = args.connStr.toUtf8();
    std::array<QByteArray, 10> paras;
    // value() gives an empty string past the end of the list, so a short list still fills all ten.
    for (int i = 0; i < 10; ++i)
        paras[i] = args.formParas.value(i).toUtf8();

    QByteArray formPara = args.formPara.toUtf8();
    // Cuts or pads to an exact count of bytes, not characters: with answerSize 10, "abc" gets
    // seven blanks, and the zero added below makes 11 bytes.
    if (args.answerSize > 0) {
        formPara = formPara.left(args.answerSize);
        formPara.append(QByteArray(args.answerSize - formPara.size(), ' '));
    }
    formPara.append('\0');  // the writable copy's own terminator; data() stays terminated too

    void* app = args.application ? args.application : QCoreApplication::instance();
    result.window = entry(app, 0, args.formId, 0, args.formType, dCode.constData(), dName.constData(),
                          formPara.data(), formName.constData(), paras[0].constData(), paras[1].constData(),
                          paras[2].constData(), paras[3].constData(), paras[4].constData(), paras[5].constData(),
                          paras[6].constData(), paras[7].constData(), paras[8].constData(), paras[9].constData(),
                          connStr.constData());
    result.status = ModuleCallResult::Status::Called;
    // Stops at the first zero, or at the buffer's end if there is none. A callee that writes
    // nothing leaves the padded input as the answer, and trailing blanks are kept.
    if (args.answerSize > 0)
        result.answer = QByteArray(formPara.constData(), int(qstrnlen(formPara.constData(), formPara.size())));
    return result;
}

}  // namespace devices
