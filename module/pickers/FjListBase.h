#pragma once
// The shared body of the two attachment lists over TP_File (the grid of a contract's files,
// the icon view of an order's files): button panel, progress panel, own connection, loading
// on show, saving an attachment as a file and opening it with its program. Each list adds
// its view, its upload and its delete.
//
// Filesother holds the file as one zlib stream (CompressStream, level 2); nothing else.
// Uploads and extracted files are bounded by AttachmentSizeLimit().
//
// Calling protocol: create the list, set OwnerId and FileKind, hide cxButton1 for operators
// without "高权限", show it modally, free it. Nothing is read back.
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <QIcon>

#include <functional>
#include <optional>

namespace attachments {

inline const QString kContract = QStringLiteral("合同");
inline const QString kOrder = QStringLiteral("指示单");

// Extracted attachments are written to, and opened from, "图片查看" in the host program's folder.
QString ExtractionFolder();
// A stored file name as one harmless path component: separators and control characters
// become '_', a name of dots only ("..") is prefixed with '_', and the name is cut to
// 255 bytes keeping its extension. The database's text is never trusted as a path.
QString SafeFileName(const QString& stored);
// Where an attachment is extracted: one folder per key inside ExtractionFolder(), so two
// attachments of one name never overwrite each other's copy.
QString ExtractionPath(const QString& tfid, const QString& fileName);

// Opens a file with the program the desktop associates with it. Tests install an opener
// that records instead of launching; an empty opener restores the desktop's. Returns the
// previous opener.
using FileOpener = std::function<bool(const QString& path)>;
FileOpener SetFileOpener(FileOpener opener);
bool OpenWithProgram(const QString& path);

// The small icon of a file type, from the file's name alone (the file need not exist).
QIcon FileIcon(const QString& fileName);

}  // namespace attachments

class TfrmFjListBase : public ui::Form {
    Q_OBJECT
public:
    ~TfrmFjListBase() override;

    QString OwnerId;   // WBID of the owner record
    QString FileKind;  // TFType

    db::Connection ADOConnection1;
    db::Query ADOQueryTmp;  // the list
    db::Query ADOQueryCmd;  // numbering and writes

    ui::Panel* Panel1 = nullptr;
    ui::Button* FileName = nullptr;   // "添加"
    ui::Button* cxButton1 = nullptr;  // "删除"
    ui::Button* cxButton2 = nullptr;  // "保存"
    ui::Button* cxButton3 = nullptr;  // "关闭", never shown
    ui::Panel* Panel2 = nullptr;      // progress

    virtual void FileNameClick() = 0;
    virtual void cxButton1Click() = 0;
    void cxButton2Click();
    void Panel2DblClick();

protected:
    TfrmFjListBase(QWidget* owner, const QString& name, QSize size);

    struct Attachment {
        QString tfid;
        QString fileName;  // trimmed, as stored
    };
    // The attachment the operator points at, if any.
    virtual std::optional<Attachment> Focused() = 0;
    // Fills the view from ADOQueryTmp after it has been opened.
    virtual void FillView() = 0;
    virtual void ClearView() = 0;

    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Selects the owner's attachments of the category; errors leave the list empty.
    void LoadList();
    void ShowProgress(const QString& text);
    // Writes the stored file to target, expanded in chunks; throws when the row is gone, its
    // blob is damaged or it passes AttachmentSizeLimit(), leaving an existing target as it was.
    void ExtractAttachment(const QString& tfid, const QString& target);
    // Extracts the attachment and opens it with its program; errors reach the operator.
    void OpenAttachment(const Attachment& a);
    // Asks before deleting (the blob is the only copy); true when the operator agreed.
    bool ConfirmDelete();
    // Runs a delete statement; a failure is reported and the list stays as it was.
    void DeleteWhere(const QString& where, const db::Params& params);
    // Numbering, then one transaction of delete and insert. replaceSameName: the owner's
    // attachment of that name gives way and only key, owner, category, name and content are
    // written (the icon list); otherwise operator and file time are written too.
    void Upload(const QString& path, bool replaceSameName);
};
