/*
 * Turns exceptions into the text an operator reads, with a lost database connection worded apart
 * from other errors.
 */
#include "platform/ui/Guard.h"

#include "platform/data/Types.h"
#include "platform/ui/Dialogs.h"

namespace ui {

void reportException(std::exception_ptr e)
{
    QString text;
    try {
        std::rethrow_exception(e);
    } catch (const db::DbError& err) {
        text = err.connectionFailed() ? kConnectionFailed + u'\n' + err.message() : err.message();
    } catch (const std::exception& err) {
        text = QString::fromUtf8(err.what());
    } catch (...) {
        text = QStringLiteral("未知错误");
    }
    // guard() is noexcept and calls this from its handler, so an exception escaping here would
    // terminate the program.
    try {
        showError(text);
    } catch (...) {
        // A failing message box must not bring the handler down either.
    }
}

QString failureText(const std::exception& e, const QString& otherwise)
{
    const auto* err = dynamic_cast<const db::DbError*>(&e);
    return err && err->connectionFailed() ? kConnectionFailed : otherwise;
}

}  // namespace ui
