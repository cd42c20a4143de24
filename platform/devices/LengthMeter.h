#pragma once
// The length-meter library of an inspection machine, loaded by its Windows file name from
// the host folder (see Library.h). The station passes its window to CommOpen; the library
// reads the meter on its own and posts every reading to that window as a MeterReadingEvent,
// which arrives on the GUI thread between the inspector's own actions.
//
// The library's C functions (the station always passes the port name "Comm1"):
//   int CommOpen(void* window, const char* port, int arg3, int arg4);  non-zero = opened
//   int CommClose(const char* port);                                     result not used
// window is the QObject* that receives the readings.
#include "platform/devices/Library.h"

#include <QEvent>
#include <QObject>

namespace devices {

// Stands for the window message WM_USER+177 of the meter.
inline constexpr QEvent::Type kMeterReadingEvent = QEvent::Type(QEvent::User + 177);
// A plain QEvent the library posts once when the meter's line is lost (the device unplugged):
// it has closed the port, and no reading comes until CommOpen is called again.
inline constexpr QEvent::Type kMeterLostEvent = QEvent::Type(QEvent::User + 178);

// Defined here only, so the library and the module agree on it; handlers check type()
// and cast statically.
class MeterReadingEvent : public QEvent {
public:
    MeterReadingEvent(qint32 w, qintptr l) : QEvent(kMeterReadingEvent), wParam(w), lParam(l) {}
    qint32 wParam;   // the length x 100000
    qintptr lParam;  // 0 = metres, anything else = yards
};

extern "C" {
typedef int (*MeterOpenProc)(void* window, const char* port, int arg3, int arg4);
typedef int (*MeterCloseProc)(const char* port);
}

class LengthMeter {
public:
    enum class OpenResult { Opened, NoLibrary, NoFunction, Failed };

    // Loads the library and calls CommOpen(window, port, 500, 1). The library stays loaded
    // for the rest of the process.
    OpenResult open(const QString& windowsName, QObject* window, const QString& port = QStringLiteral("Comm1"));
    // Loads the library again and calls CommClose(port) when it has one; false when the
    // library cannot be loaded.
    bool close(const QString& windowsName, const QString& port = QStringLiteral("Comm1"));
    bool isOpen() const { return open_; }
    // The file the last name mapped to (for messages).
    QString fileName() const { return fileName_; }

private:
    bool open_ = false;
    QString fileName_;
};

}  // namespace devices
