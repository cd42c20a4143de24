/*
 * Lists, uploads, extracts and deletes the TP_File rows of one owner and category, leaving the
 * view to a subclass. Showing the form runs LoadList, which reads the rows without their contents
 * and has the subclass fill its view; OwnerId and FileKind must therefore be set before that.
 * Upload and DeleteWhere call LoadList again after success, so the view follows the table.
 * Contents are fetched separately by key through ExtractAttachment, either to a path the operator
 * chose or to one built by ExtractionPath. ADOQueryTmp carries the list and ADOQueryCmd the other
 * statements, both on the form's own connection.
 */
#include "module/pickers/FjListBase.h"

#include "module/common/U_CompressionFun.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Host.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>
#include <QUrl>

#include <stdexcept>
#include <utility>

namespace attachments {

namespace {

// Starts out empty, which OpenWithProgram takes as the desktop's own opener. As a function-local
// static it is constructed on first use.
FileOpener& opener()
{
    static FileOpener f;
    return f;
}

// True for an empty string as well, so SafeFileName turns an empty name into "_" just as it turns
// ".." into "_..".
bool onlyDots(const QString& s)
{
    for (QChar c : s)
        if (c != u'.')
            return false;
    return true;
}

// Longest name most Linux file systems take, in bytes.
constexpr qsizetype kMaxNameBytes = 255;

}  // namespace

QString ExtractionFolder()
{
    return ui::hostPath(QStringLiteral("图片查看"));
}

QString SafeFileName(const QString& stored)
{
    QString out;
    const QString s = stored.trimmed();
    out.reserve(s.size() + 1);
    for (QChar c : s)
        out += (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f) ? QChar(u'_') : c;
    if (onlyDots(out))
        out.prepend(u'_');
    // The limit counts UTF-8 bytes, not characters. A name of 100 Chinese characters at 3 bytes
    // each plus ".pdf" has 304 bytes; the base shrinks to 83 characters, giving 249 + 4 = 253,
    // since 84 would give 256.
    if (out.toUtf8().size() > kMaxNameBytes) {
        QString suffix = QFileInfo(out).suffix();
        // An ending of more than 32 bytes is not kept as an extension; it stays part of the base
        // and is cut with it.
        suffix = suffix.isEmpty() || suffix.toUtf8().size() > 32 ? QString() : QStringLiteral(".") + suffix;
        QString base = out.left(out.size() - suffix.size());
        while (!base.isEmpty() && (base + suffix).toUtf8().size() > kMaxNameBytes) {
            base.chop(1);
            // Dropping the low half of a surrogate pair would leave its high half alone, which is
            // not valid text, so that half goes too.
            if (!base.isEmpty() && base.back().isHighSurrogate())
                base.chop(1);
        }
        out = base + suffix;
    }
    return out;
}

// Both parts are cleaned separately, so neither the key nor the name can add a folder level:
// "a/b.pdf" under key K ends as K/a_b.pdf.
QString ExtractionPath(const QString& tfid, const QString& fileName)
{
    return ExtractionFolder() + u'/' + SafeFileName(tfid) + u'/' + SafeFileName(fileName);
}

FileOpener SetFileOpener(FileOpener f)
{
    return std::exchange(opener(), std::move(f));
}

bool OpenWithProgram(const QString& path)
{
    if (opener())
        return opener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QIcon FileIcon(const QString& fileName)
{
    static QMimeDatabase mimes;
    static QHash<QString, QIcon> cache;
    // Matching by extension keeps the file system out of it, as the names come from the database.
    const QMimeType type = mimes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    // Cached by MIME type rather than by name, so a second file of the same type skips the theme
    // lookup. Entries stay for the life of the program.
    auto it = cache.constFind(type.name());
    if (it != cache.constEnd())
        return *it;
    const QIcon fallback = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    // Tries the type's exact theme icon, then its generic one, then the style's plain file icon,
    // so a theme lacking the type still yields the fallback.
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), fallback));
    cache.insert(type.name(), icon);
    return icon;
}

}  // namespace attachments

namespace {

[[noreturn]] void fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

QByteArray readWholeFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(path + QStringLiteral(": ") + f.errorString());
    QByteArray bytes = f.readAll();
    // readAll reports no failure by itself and may return part of the file, so the error state is
    // checked before the bytes are used.
    if (f.error() != QFileDevice::NoError)
        fail(path + QStringLiteral(": ") + f.errorString());
    return bytes;
}

// ADOQueryCmd is reused for statements with different parameters, so the old ones are cleared
// before the new set is bound.
void runCmd(db::Query& q, const QString& sql, const db::Params& params)
{
    q.close();
    q.setSql(sql);
    q.clearParams();
    for (const auto& [name, value] : params)
        q.setParam(name, value);
    q.execute();
}

}  // namespace

TfrmFjListBase::TfrmFjListBase(QWidget* owner, const QString& name, QSize size)
    : ui::Form(owner), ADOQueryTmp(ADOConnection1), ADOQueryCmd(ADOConnection1)
{
    setObjectName(name);
    setCaption(QStringLiteral("附件信息"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(size);
    // Opened here because both queries run on this connection and LoadList needs it as soon as the
    // form is shown.
    ADOConnection1.open(ConnStr);

    ui::Builder b(this);
    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, 92, size.height()}).align(ui::Align::Right);
    ui::Builder p(Panel1);
    FileName = p.button(QStringLiteral("FileName"), QStringLiteral("添加"), {8, 16, 75, 25});
    cxButton1 = p.button(QStringLiteral("cxButton1"), QStringLiteral("删除"), {8, 56, 75, 25});
    cxButton2 = p.button(QStringLiteral("cxButton2"), QStringLiteral("保存"), {8, 96, 75, 25});
    cxButton3 = p.button(QStringLiteral("cxButton3"), QStringLiteral("关闭"), {8, 136, 75, 25}).visible(false);

    Panel2 = b.panel(QStringLiteral("Panel2"), {0, 0, 320, 41}).visible(false);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setAutoFillBackground(true);
    QFont bold = Panel2->font();
    bold.setBold(true);
    Panel2->setFont(bold);
    QPalette pal = Panel2->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    Panel2->setPalette(pal);
    // A panel has no double-click signal, so eventFilter catches the event and lets the operator
    // dismiss the progress text.
    Panel2->installEventFilter(this);

    ui::connectGuarded(FileName, &QPushButton::clicked, this, &TfrmFjListBase::FileNameClick);
    ui::connectGuarded(cxButton1, &QPushButton::clicked, this, &TfrmFjListBase::cxButton1Click);
    ui::connectGuarded(cxButton2, &QPushButton::clicked, this, &TfrmFjListBase::cxButton2Click);
    ui::connectGuarded(cxButton3, &QPushButton::clicked, this, [this] { close(); });
}

TfrmFjListBase::~TfrmFjListBase() = default;

void TfrmFjListBase::FormShow()
{
    // Centred on the owner's window, or on the screen.
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = over ? over->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    // With neither an owner nor a screen the area is a null rectangle, and the form stays where it
    // is.
    if (area.isValid())
        move(area.center() - rect().center());
    LoadList();
}

bool TfrmFjListBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel2 && event->type() == QEvent::MouseButtonDblClick) {
        ui::guard([this] { Panel2DblClick(); });
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void TfrmFjListBase::Panel2DblClick()
{
    Panel2->hide();
}

void TfrmFjListBase::ShowProgress(const QString& text)
{
    Panel2->setCaption(text);
    // Centres over the view and not under the button panel: for a form 798 wide with a 92 wide
    // Panel1, the 320 wide panel goes to (706 - 320) / 2 = 193. The max keeps it inside when the
    // form is smaller than the panel.
    const int clientWidth = width() - (Panel1->isVisible() ? Panel1->width() : 0);
    Panel2->move(std::max(0, (clientWidth - Panel2->width()) / 2), std::max(0, (height() - Panel2->height()) / 2));
    Panel2->show();
    Panel2->raise();
    // The callers go on to work that blocks the event loop, so the panel is painted at once
    // instead of waiting for a paint event.
    Panel2->repaint();
}

void TfrmFjListBase::LoadList()
{
    ClearView();
    try {
        // The blobs stay in the database until one is saved or opened.
        ADOQueryTmp.close();
        ADOQueryTmp.setSql(QStringLiteral(
            "select TFID,WBID,TFType,FileName,Filler,TFDate,FillTime from TP_File where WBID=:WBID and TFType=:TFType"));
        ADOQueryTmp.clearParams();
        ADOQueryTmp.setParam(QStringLiteral("WBID"), OwnerId.trimmed());
        ADOQueryTmp.setParam(QStringLiteral("TFType"), FileKind.trimmed());
        ADOQueryTmp.open();
        FillView();
    } catch (const std::exception&) {
        // FillView may have failed halfway, so the view is cleared again rather than showing part
        // of the list.
        ADOQueryTmp.close();
        ClearView();
    }
}

void TfrmFjListBase::ExtractAttachment(const QString& tfid, const QString& target)
{
    ADOQueryCmd.close();
    ADOQueryCmd.setSql(QStringLiteral("select Filesother from TP_File where TFID=:TFID"));
    ADOQueryCmd.clearParams();
    ADOQueryCmd.setParam(QStringLiteral("TFID"), tfid);
    ADOQueryCmd.open();
    // The row may have been deleted by someone else since the list was loaded.
    if (ADOQueryCmd.isEmpty())
        fail(QStringLiteral("附件 %1 已不存在").arg(tfid));
    const QByteArray blob = ADOQueryCmd.field(QStringLiteral("Filesother")).asBlob();
    ADOQueryCmd.close();
    // Expanded straight into a file beside the target, which replaces the target only once
    // the whole stream has been read and checked.
    QSaveFile f(target);
    // Until commit the target is untouched; if expanding throws, the QSaveFile is destroyed
    // uncommitted and drops its temporary file.
    if (!f.open(QIODevice::WriteOnly))
        fail(target + QStringLiteral(": ") + f.errorString());
    DecompressStreamTo(blob, f, AttachmentSizeLimit());
    if (!f.commit())
        fail(target + QStringLiteral(": ") + f.errorString());
}

void TfrmFjListBase::cxButton2Click()
{
    const std::optional<Attachment> a = Focused();
    if (!a)
        return;
    // Only the suggested name is cleaned; the path the operator settles on is used as it comes
    // back.
    const QString target = ui::saveFileName(QString(), attachments::SafeFileName(a->fileName));
    if (target.isEmpty())
        return;
    ShowProgress(QStringLiteral("正在保存数据，请稍等..."));
    try {
        // The size limit has its own handler ahead of the general one, so the operator is told the
        // limit and not just that saving failed.
        ExtractAttachment(a->tfid, target);
    } catch (const CompressionLimitError& e) {
        Panel2->hide();
        ui::showMessage(SizeLimitMessage(e.limit()), ui::kTitleHint);
        return;
    } catch (const std::exception&) {
        // Saying nothing would let the operator take a failed save for a saved file.
        Panel2->hide();
        ui::showMessage(QStringLiteral("保存失败！"), ui::kTitleHint);
        return;
    }
    Panel2->hide();
}

void TfrmFjListBase::OpenAttachment(const Attachment& a)
{
    const QString path = attachments::ExtractionPath(a.tfid, a.fileName);
    const QString folder = QFileInfo(path).absolutePath();
    // The folder must exist first, because QSaveFile does not create missing folders. mkpath also
    // succeeds when it is already there.
    if (!QDir().mkpath(folder))
        fail(folder + QStringLiteral(": ") + QStringLiteral("无法创建文件夹"));
    ExtractAttachment(a.tfid, path);
    if (!attachments::OpenWithProgram(path))
        fail(path + QStringLiteral(": ") + QStringLiteral("没有能打开此文件的程序"));
}

bool TfrmFjListBase::ConfirmDelete()
{
    return ui::askYesNo(QStringLiteral("确定要删除数据吗？"), ui::kTitleHint, ui::MsgIcon::Question);
}

// The where text is joined into the statement, so callers pass fixed text and put values into
// params. Confirmation is up to the caller.
void TfrmFjListBase::DeleteWhere(const QString& where, const db::Params& params)
{
    try {
        runCmd(ADOQueryCmd, QStringLiteral("delete from TP_File where ") + where, params);
    } catch (const std::exception&) {
        ui::showMessage(QStringLiteral("数据删除异常！"), ui::kTitleHint);
        return;
    }
    LoadList();
}

void TfrmFjListBase::Upload(const QString& path, bool replaceSameName)
{
    const QString name = QFileInfo(path).fileName().trimmed();
    const qint64 limit = AttachmentSizeLimit();
    // Checked before a number is taken and before the file is read into memory. A file of exactly
    // the limit passes.
    if (QFileInfo(path).size() > limit) {
        ui::showMessage(SizeLimitMessage(limit), ui::kTitleHint);
        return;
    }
    ShowProgress(QStringLiteral("正在上传数据，请稍等..."));
    QString tfid;
    if (!GetNextNumber(ADOQueryCmd, tfid, QStringLiteral("FJ"), QStringLiteral("TP_File"), 4, 1)) {
        ui::showMessage(QStringLiteral("取最大号失败！"), ui::kTitleHint);
        return;
    }
    const QString owner = OwnerId.trimmed();
    const QString kind = FileKind.trimmed();
    try {
        const QDateTime fileTime = QFileInfo(path).lastModified();
        // Reading and compressing come before the transaction, so a file that can't be read leaves
        // the table untouched and the slow work does not hold the transaction open.
        QByteArray blob = readWholeFile(path);
        CompressStream(blob, 2);

        db::Transaction trans(ADOConnection1);
        // Replacing deletes by owner, category and name, so the new content gets the new key and
        // the old key is gone. Otherwise the delete goes by the new key, so that a row already
        // holding it can't clash with the insert.
        if (replaceSameName)
            runCmd(ADOQueryCmd, QStringLiteral("delete from TP_File where WBID=:WBID and TFType=:TFType and FileName=:FileName"),
                   {{QStringLiteral("WBID"), owner}, {QStringLiteral("TFType"), kind}, {QStringLiteral("FileName"), name}});
        else
            runCmd(ADOQueryCmd, QStringLiteral("delete from TP_File where TFID=:TFID"), {{QStringLiteral("TFID"), tfid}});
        db::Params values{{QStringLiteral("TFID"), tfid},
                          {QStringLiteral("WBID"), owner},
                          {QStringLiteral("TFType"), kind},
                          {QStringLiteral("FileName"), name},
                          {QStringLiteral("Filesother"), blob}};
        if (replaceSameName) {
            runCmd(ADOQueryCmd, QStringLiteral("insert into TP_File (TFID,WBID,TFType,FileName,Filesother) "
                                               "values (:TFID,:WBID,:TFType,:FileName,:Filesother)"),
                   values);
        } else {
            // These two are bound only here, because the other insert has no placeholders for
            // them.
            values.append({QStringLiteral("Filler"), DName.trimmed()});
            values.append({QStringLiteral("TFDate"), fileTime});
            runCmd(ADOQueryCmd, QStringLiteral("insert into TP_File (TFID,WBID,TFType,FileName,Filesother,Filler,TFDate) "
                                               "values (:TFID,:WBID,:TFType,:FileName,:Filesother,:Filler,:TFDate)"),
                   values);
        }
        trans.commit();
    } catch (const std::exception&) {
        ui::showMessage(QStringLiteral("附件保存失败！"), ui::kTitleInfo);
        return;
    }
    Panel2->hide();
    LoadList();
}
