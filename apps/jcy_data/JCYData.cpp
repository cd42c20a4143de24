// The length meter: reads readings from a serial line and posts them to the station's
// window. See README.md beside this file for the functions, the settings and the protocol.
#include "platform/devices/LengthMeter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSerialPort>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <limits>
#include <memory>
#include <utility>

namespace {

// A reading is a few dozen bytes; a longer line is noise and is dropped whole at its end.
constexpr qsizetype kMaxLine = 256;

struct Reader {
    std::unique_ptr<QSerialPort> port;
    QPointer<QObject> window;
    QByteArray pending;
    bool overlong = false;
    bool lost = false;
    QElapsedTimer lastBytes;
    int lineTimeoutMs = 500;
    bool everyReading = true;
    bool hasLast = false;
    qint32 lastW = 0;
    qintptr lastL = 0;
};

QHash<QString, Reader*>& readers()
{
    static QHash<QString, Reader*> r;
    return r;
}

// JCYData.ini beside this library.
QString settingsPath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&settingsPath), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QStringLiteral("/JCYData.ini");
}

QString defaultDevice(const QString& port)
{
    bool ok = false;
    const int n = port.mid(4).toInt(&ok);
    return QStringLiteral("/dev/ttyUSB%1").arg(ok && n > 0 ? n - 1 : 0);
}

// "<length>[ <unit>]" -> (length x 100000, yards); false for anything else.
bool parseLine(const QByteArray& raw, qint32* w, qintptr* l)
{
    const QList<QByteArray> parts = raw.simplified().split(' ');
    if (parts.isEmpty() || parts.size() > 2 || parts[0].isEmpty())
        return false;
    bool ok = false;
    const double len = parts[0].toDouble(&ok);
    if (!ok || !std::isfinite(len) || len < 0)
        return false;
    const double scaled = std::round(len * 100000.0);
    if (scaled > double(std::numeric_limits<qint32>::max()))
        return false;
    bool yards = false;
    if (parts.size() == 2) {
        const QByteArray unit = parts[1].toUpper();
        if (unit == "Y")
            yards = true;
        else if (unit != "M")
            return false;
    }
    *w = qint32(scaled);
    *l = yards ? 1 : 0;
    return true;
}

void lineEnded(Reader* r)
{
    const bool whole = !r->overlong;
    const QByteArray line = std::exchange(r->pending, {});
    r->overlong = false;
    qint32 w = 0;
    qintptr l = 0;
    if (!whole || !parseLine(line, &w, &l) || !r->window)
        return;
    if (!r->everyReading && r->hasLast && r->lastW == w && r->lastL == l)
        return;
    r->hasLast = true;
    r->lastW = w;
    r->lastL = l;
    QCoreApplication::postEvent(r->window, new devices::MeterReadingEvent(w, l));
}

// CR, LF and CR LF all end a line (the empty line between CR and LF is ignored). Only the new
// bytes are searched, and a line keeps at most kMaxLine bytes, however long the meter talks
// without a line end.
void readLines(Reader* r)
{
    if (r->lastBytes.isValid() && r->lastBytes.elapsed() > r->lineTimeoutMs) {
        r->pending.clear();
        r->overlong = false;
    }
    r->lastBytes.start();
    const QByteArray bytes = r->port->readAll();
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    while (p < end) {
        const char* stop = std::find_if(p, end, [](char c) { return c == '\n' || c == '\r'; });
        const qsizetype room = kMaxLine - r->pending.size();
        if (stop - p > room)
            r->overlong = true;
        r->pending.append(p, std::min<qsizetype>(stop - p, room));
        if (stop == end)
            break;
        lineEnded(r);
        p = stop + 1;
    }
}

// The device is gone (a USB meter unplugged) or the line broke: the port is closed, so no
// dead descriptor keeps waking the event loop, and the window is told once. The station
// opens the port again when the operator asks for readings again.
void lineLost(Reader* r)
{
    if (r->lost)
        return;
    r->lost = true;
    r->port->close();
    r->pending.clear();
    r->overlong = false;
    if (r->window)
        QCoreApplication::postEvent(r->window, new QEvent(devices::kMeterLostEvent));
}

bool closePort(const QString& name)
{
    Reader* r = readers().take(name);
    if (!r)
        return false;
    // Closing on purpose is no lost line, whatever the port reports while it closes.
    r->port->disconnect();
    r->port->close();
    delete r;
    return true;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int CommOpen(void* window, const char* port, int lineTimeoutMs,
                                                              int mode)
{
    if (!window || !port || !QCoreApplication::instance())
        return 0;
    const QString name = QString::fromUtf8(port).trimmed();
    if (name.isEmpty())
        return 0;
    closePort(name);

    QSettings ini(settingsPath(), QSettings::IniFormat);
    ini.beginGroup(name);
    const QString device = ini.value(QStringLiteral("Device"), defaultDevice(name)).toString().trimmed();
    const int baud = ini.value(QStringLiteral("BaudRate"), 9600).toInt();
    ini.endGroup();

    auto r = std::make_unique<Reader>();
    r->port = std::make_unique<QSerialPort>();
    r->port->setPortName(device);
    if (!r->port->open(QIODevice::ReadOnly))
        return 0;
    r->port->setBaudRate(baud > 0 ? baud : 9600);
    r->port->setDataBits(QSerialPort::Data8);
    r->port->setParity(QSerialPort::NoParity);
    r->port->setStopBits(QSerialPort::OneStop);
    r->port->setFlowControl(QSerialPort::NoFlowControl);
    r->window = static_cast<QObject*>(window);
    r->lineTimeoutMs = lineTimeoutMs > 0 ? lineTimeoutMs : 500;
    r->everyReading = mode != 0;
    Reader* raw = r.get();
    QObject::connect(raw->port.get(), &QSerialPort::readyRead, raw->port.get(), [raw] { readLines(raw); });
    QObject::connect(raw->port.get(), &QSerialPort::errorOccurred, raw->port.get(),
                     [raw](QSerialPort::SerialPortError e) {
                         if (e != QSerialPort::NoError && e != QSerialPort::TimeoutError
                             && e != QSerialPort::UnsupportedOperationError)
                             lineLost(raw);
                     });
    readers().insert(name, r.release());
    return 1;
}

extern "C" __attribute__((visibility("default"))) int CommClose(const char* port)
{
    if (!port)
        return 0;
    return closePort(QString::fromUtf8(port).trimmed()) ? 1 : 0;
}
