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

#include <cmath>
#include <dlfcn.h>
#include <limits>
#include <memory>

namespace {

struct Reader {
    std::unique_ptr<QSerialPort> port;
    QPointer<QObject> window;
    QByteArray pending;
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

void readLines(Reader* r)
{
    if (r->lastBytes.isValid() && r->lastBytes.elapsed() > r->lineTimeoutMs)
        r->pending.clear();
    r->lastBytes.start();
    r->pending += r->port->readAll();
    qsizetype nl;
    while ((nl = r->pending.indexOf('\n')) >= 0) {
        const QByteArray line = r->pending.left(nl);
        r->pending.remove(0, nl + 1);
        qint32 w = 0;
        qintptr l = 0;
        if (!parseLine(line, &w, &l) || !r->window)
            continue;
        if (!r->everyReading && r->hasLast && r->lastW == w && r->lastL == l)
            continue;
        r->hasLast = true;
        r->lastW = w;
        r->lastL = l;
        QCoreApplication::postEvent(r->window, new devices::MeterReadingEvent(w, l));
    }
}

bool closePort(const QString& name)
{
    Reader* r = readers().take(name);
    if (!r)
        return false;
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
    readers().insert(name, r.release());
    return 1;
}

extern "C" __attribute__((visibility("default"))) int CommClose(const char* port)
{
    if (!port)
        return 0;
    return closePort(QString::fromUtf8(port).trimmed()) ? 1 : 0;
}
