// The label-template module. Screen 2 lists the label templates of the Report folder beside
// the host program (where this library lives), shows the chosen one as it prints, and on
// "确定" writes "<position>|<template>" into the caller's FormPara buffer. Nothing longer
// than the buffer is ever written: a template whose answer would not fit cannot be chosen.
//
// For tests, LabelSetScript(name) plays the operator of the next call: the screen is built,
// the template is chosen and confirmed (an empty or unknown name cancels) without a modal
// loop; LabelSetLastList() and LabelSetLastPreviewPages() tell what the screen showed.
#include "platform/report/Report.h"

#include <QApplication>
#include <QCollator>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

// C linkage keeps the plain names that dlsym looks up, and default visibility exports them even
// when the library is built with hidden symbols.
#define LABELSET_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kTemplateScreen = 2;

// Three states: no value runs the dialog for a real operator, a listed name confirms that
// template, and an empty or unlisted name cancels.
std::optional<std::string> script;
std::string lastList;
int lastPreviewPages = 0;

// The folder this library was loaded from: the host program's folder.
QString libraryFolder()
{
    // dladdr maps an address inside this library to the file it was loaded from. It returns 0 on
    // failure, and the current directory is used then.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) == 0 || !info.dli_fname)
        return QDir::currentPath();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

// The size that counts is in UTF-8 bytes, not characters: position 3 with the name 标签 gives 2 + 6
// = 8 bytes.
QByteArray answerFor(int position, const QString& name)
{
    return QByteArray::number(position) + '|' + name.toUtf8();
}

// The template dialog. The room given at construction decides which rows are enabled, selecting a
// row draws its preview, and choose() stores the answer and accepts. The answer stays empty until
// then, so a cancelled dialog has none.
class TfrmLabelSet : public QDialog {
public:
    TfrmLabelSet(const QString& caption, int room) : room_(room)
    {
        setObjectName(QStringLiteral("frmLabelSet"));
        setWindowTitle(caption.isEmpty() ? QStringLiteral("标签模版设置") : caption);
        folder_ = libraryFolder() + QStringLiteral("/Report");

        TemplateList = new QListWidget(this);
        TemplateList->setObjectName(QStringLiteral("TemplateList"));
        TemplateList->setMinimumWidth(200);
        Preview = new QLabel(this);
        Preview->setObjectName(QStringLiteral("Preview"));
        Preview->setMinimumSize(360, 260);
        Preview->setAlignment(Qt::AlignCenter);
        Preview->setWordWrap(true);
        Preview->setFrameShape(QFrame::StyledPanel);
        BtnOk = new QPushButton(QStringLiteral("确定"), this);
        BtnOk->setObjectName(QStringLiteral("BtnOk"));
        BtnCancel = new QPushButton(QStringLiteral("取消"), this);
        BtnCancel->setObjectName(QStringLiteral("BtnCancel"));

        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(BtnOk);
        buttons->addWidget(BtnCancel);
        auto* body = new QHBoxLayout;
        body->addWidget(TemplateList);
        body->addWidget(Preview, 1);
        auto* all = new QVBoxLayout(this);
        all->addLayout(body, 1);
        all->addLayout(buttons);

        // Filled before the signals are connected, so adding rows cannot start a preview.
        fill();
        connect(TemplateList, &QListWidget::currentRowChanged, this, [this] { showPreview(); });
        connect(TemplateList, &QListWidget::itemDoubleClicked, this, [this] { choose(); });
        connect(BtnOk, &QPushButton::clicked, this, [this] { choose(); });
        connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
        resize(640, 380);
    }

    // Selects a template by name; false when it is not listed or cannot be chosen.
    bool select(const QString& name)
    {
        for (int i = 0; i < TemplateList->count(); ++i) {
            QListWidgetItem* it = TemplateList->item(i);
            if (it->text() == name && (it->flags() & Qt::ItemIsEnabled)) {
                // Changing the row emits currentRowChanged, which runs showPreview() at once; a
                // scripted call thus gets its page count without an event loop.
                TemplateList->setCurrentRow(i);
                return true;
            }
        }
        return false;
    }

    void choose()
    {
        QListWidgetItem* it = TemplateList->currentItem();
        // With no row selected, or a disabled one, the dialog simply stays open.
        if (!it || !(it->flags() & Qt::ItemIsEnabled))
            return;
        // Rows count from 0 and the answer from 1. This must match the position fill() measured,
        // or the length check there would cover a different text.
        answer_ = answerFor(TemplateList->currentRow() + 1, it->text());
        accept();
    }

    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < TemplateList->count(); ++i)
            out << TemplateList->item(i)->text();
        return out;
    }

    const QByteArray& answer() const { return answer_; }
    int previewPages() const { return previewPages_; }

    QListWidget* TemplateList = nullptr;
    QLabel* Preview = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

private:
    void fill()
    {
        QStringList names;
        // Only the last suffix is cut, so "a.b.rmf" is listed as "a.b"; showPreview() adds ".rmf"
        // again to find the file. A missing folder gives an empty list.
        for (const QFileInfo& f : QDir(folder_).entryInfoList({QStringLiteral("*.rmf")}, QDir::Files))
            names << f.completeBaseName();
        // Sorts by the rules of the default locale. The position in the answer follows this order,
        // so adding a template can shift the numbers of those after it.
        QCollator order;
        std::sort(names.begin(), names.end(), order);
        for (const QString& n : names) {
            auto* it = new QListWidgetItem(n, TemplateList);
            // The item joined the list when it was constructed, so count() is already its position
            // from 1. A third row "ABC" needs "3|ABC", 5 bytes: room 5 allows it, room 4 disables
            // it. With room 0 every row is disabled.
            if (answerFor(TemplateList->count(), n).size() > room_) {
                it->setFlags(it->flags() & ~Qt::ItemIsEnabled);
                it->setToolTip(QStringLiteral("模版名称太长，不能选用"));
            }
        }
    }

    void showPreview()
    {
        // Reset first, so that a cleared selection or a template that fails to load reports 0
        // pages and not the count of the one before.
        previewPages_ = 0;
        QListWidgetItem* it = TemplateList->currentItem();
        if (!it) {
            Preview->clear();
            return;
        }
        report::Report r;
        if (!r.load(folder_ + QLatin1Char('/') + it->text() + QStringLiteral(".rmf"))) {
            Preview->setText(r.errorText());
            return;
        }
        const report::Document doc = r.build();
        previewPages_ = doc.pageCount();
        if (previewPages_ == 0) {
            Preview->setText(QStringLiteral("空白模版"));
            return;
        }
        // Only the first page is shown, scaled to the label's size at this moment with its
        // proportions kept.
        const QImage page = doc.pageImage(0, 96);
        Preview->setPixmap(QPixmap::fromImage(page.scaled(Preview->size(), Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation)));
    }

    QString folder_;
    // Bytes available for the answer, without the closing zero.
    int room_;
    QByteArray answer_;
    int previewPages_ = 0;
};

}  // namespace

LABELSET_EXPORT void LabelSetScript(const char* choice)
{
    // The text is copied, so the caller's string need not outlive the call. Null drops a waiting
    // script, and the next call is modal again.
    if (choice)
        script = choice;
    else
        script.reset();
}

LABELSET_EXPORT const char* LabelSetLastList()
{
    // The pointer holds until a later GetDllForm call assigns a new list. Names are separated by
    // line feeds and include the disabled ones.
    return lastList.c_str();
}

LABELSET_EXPORT int LabelSetLastPreviewPages()
{
    return lastPreviewPages;
}

// FormPara is the caller's answer buffer: its blanks up to the closing zero are the room
// for the answer. An empty buffer answers nothing.
LABELSET_EXPORT std::uintptr_t GetDllForm(void* HostApplication, int HostReserved1, int FormID, int HostReserved2,
                                          int FormType, const char* DCode, const char* DName, char* FormPara,
                                          const char* Formname, const char* FormPara1, const char* FormPara2,
                                          const char* FormPara3, const char* FormPara4, const char* FormPara5,
                                          const char* FormPara6, const char* FormPara7, const char* FormPara8,
                                          const char* FormPara9, const char* FormPara10, const char* ConnStr)
{
    (void)HostApplication, (void)HostReserved1, (void)HostReserved2, (void)FormType, (void)DCode, (void)DName;
    (void)FormPara1, (void)FormPara2, (void)FormPara3, (void)FormPara4, (void)FormPara5, (void)FormPara6;
    (void)FormPara7, (void)FormPara8, (void)FormPara9, (void)FormPara10, (void)ConnStr;
    // Checked before any widget is made, because widgets need a QApplication and a plain
    // QCoreApplication is not enough. The results of the last shown screen stay as they were.
    if (FormID != kTemplateScreen || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    // Ten blanks and a closing zero give room 10. A null buffer gives room 0, so no template can
    // be chosen.
    const int room = FormPara ? int(std::strlen(FormPara)) : 0;
    TfrmLabelSet form(QString::fromUtf8(Formname ? Formname : ""), room);
    // The Qt::Dialog flag keeps the form a window of its own; setParent without flags would embed
    // it in the active window.
    form.setParent(QApplication::activeWindow(), Qt::Dialog);

    bool chosen = false;
    if (script) {
        const QString name = QString::fromUtf8(script->c_str());
        // Cleared once the name is copied, so a script serves one call only.
        script.reset();
        if (form.select(name)) {
            form.choose();
            chosen = true;
        }
    } else {
        chosen = form.exec() == QDialog::Accepted;
    }
    lastList = form.names().join(QLatin1Char('\n')).toStdString();
    lastPreviewPages = form.previewPages();

    // The limit holds the copy and the zero inside the buffer: an answer of exactly room bytes
    // puts its zero where the caller's own stood. A null buffer is never reached, as an answer is
    // not empty and room is 0.
    if (chosen && !form.answer().isEmpty() && form.answer().size() <= room) {
        std::memcpy(FormPara, form.answer().constData(), std::size_t(form.answer().size()));
        FormPara[form.answer().size()] = '\0';
    }
    // Confirming and cancelling both return the window id; only a changed buffer tells the caller
    // that a template was chosen.
    return static_cast<std::uintptr_t>(form.winId());
}
