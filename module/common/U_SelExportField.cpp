/*
 * Lets the operator choose which columns of a list are exported and remembers the choice per
 * ExportName. The caller sets ExportName, fills the hidden grid through bindRows and has its
 * columns in place before the form is shown, since FormShow builds one check box per visible
 * column. Each box carries its column's index as tag and its caption as a property. Confirming
 * turns the ticks into column visibility, exports the grid and writes the ticked captions to the
 * choice file, which the next FormShow reads back.
 */
#include "module/common/U_SelExportField.h"

#include "module/common/GridExport.h"
#include "platform/data/DataSet.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Host.h"
#include "platform/ui/IniFile.h"
#include "platform/ui/grid/Grid.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

namespace {

// FormShow stores the caption under this key and boxCaption reads it, so both must use the same
// one.
const char* const kCaptionProperty = "fieldCaption";

// The column caption a box stands for ('&' would otherwise become a shortcut mark).
QString boxCaption(const QCheckBox* box)
{
    return box->property(kCaptionProperty).toString();
}

}  // namespace

TfrmSelExportField::TfrmSelExportField(QWidget* owner) : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmSelExportField"));
    setCaption(QStringLiteral("字段导出选择"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(427, 507);

    ui::Builder b(this);
    Panel2 = b.scrollBox(QStringLiteral("Panel2"), {2, 0, 423, 438});
    Panel2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QWidget* inside = Panel2->contents();
    QPalette sky = inside->palette();
    sky.setColor(QPalette::Window, QColor(166, 202, 240));
    inside->setPalette(sky);
    inside->setAutoFillBackground(true);

    // A second builder, because these controls belong to the scrolled contents and not to the form
    // itself.
    ui::Builder p(inside);
    Label4 = p.label(QStringLiteral("Label4"), QStringLiteral("字段选择"), {16, 10});
    QFont bold = Label4->font();
    bold.setBold(true);
    Label4->setFont(bold);
    Label4->setStyleSheet(QStringLiteral("color: red;"));
    Label4->adjustSize();

    // Never shown: it exists because ExportGridToXls takes a grid, and its columns' visibility
    // decides what is exported.
    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1"), {0, 0, 10, 10});
    cxGrid1->setVisible(false);
    ExpGrid = cxGrid1->view();
    ExpGrid->setObjectName(QStringLiteral("ExpGrid"));
    ExportDataSource = new db::DataSet(this);
    ExportDataSource->setObjectName(QStringLiteral("ExportDataSource"));

    CheckBox1 = b.checkBox(QStringLiteral("CheckBox1"), QStringLiteral("全选"), {24, 456, 64, 20});
    CheckBox2 = b.checkBox(QStringLiteral("CheckBox2"), QStringLiteral("全弃"), {100, 456, 64, 20});
    Button1 = b.button(QStringLiteral("Button1"), QStringLiteral("确定"), {216, 450, 75, 28});
    Button2 = b.button(QStringLiteral("Button2"), QStringLiteral("关闭"), {316, 450, 75, 28});

    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TfrmSelExportField::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TfrmSelExportField::Button2Click);
    // Toggled also when the other box unticks it, as the pair expects.
    ui::connectGuarded(CheckBox1, &QCheckBox::toggled, this, &TfrmSelExportField::CheckBox1Click);
    ui::connectGuarded(CheckBox2, &QCheckBox::toggled, this, &TfrmSelExportField::CheckBox2Click);
}

TfrmSelExportField::~TfrmSelExportField()
{
    // The grid lets go of the rows before they go.
    ExpGrid->setDataSet(nullptr);
}

// The grid is detached while fields and rows are rebuilt, so it never looks at a half-built data
// set. The fields must be set before createDataSet, and the rows come after it. Calling it again
// replaces the earlier rows.
void TfrmSelExportField::bindRows(const db::RowSet& rows)
{
    ExpGrid->setDataSet(nullptr);
    QList<db::FieldDef> defs;
    for (int i = 0; i < rows.fieldCount(); ++i)
        defs.append(rows.field(i));
    ExportDataSource->setFields(defs);
    ExportDataSource->createDataSet();
    ExportDataSource->appendRows(rows);
    ExpGrid->setDataSet(ExportDataSource);
}

void TfrmSelExportField::FormShow()
{
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The form can be shown more than once; without this the old boxes would stay under the new
    // ones.
    qDeleteAll(fieldBoxes_);
    fieldBoxes_.clear();
    ui::Builder p(Panel2->contents());
    for (int i = 0; i < ExpGrid->columnCount(); ++i) {
        const ui::GridColumn* c = ExpGrid->column(i);
        if (!c->isVisible())
            continue;
        // Counts boxes from 1, not columns, so a hidden column leaves no gap in the layout.
        const int n = int(fieldBoxes_.size()) + 1;
        // Three boxes share a row 36 pixels high. Boxes 1 and 2 give 0 * 36 + 36 = 36 and box 3
        // gives 1 * 36 = 36; box 4 starts the next row at 1 * 36 + 36 = 72.
        const int top = n % 3 != 0 ? (n / 3) * 36 + 36 : (n / 3) * 36;
        const int left = n % 3 == 1 ? 29 : n % 3 == 2 ? 163 : 305;
        const QString caption = c->caption().trimmed();
        // The tag is the column's index, not n, because Button1Click looks the column up by it.
        ui::CheckBox* box = p.checkBox(QString(), QString(caption).replace(u'&', QStringLiteral("&&")),
                                       {left, top, n % 3 == 0 ? 100 : 128, 20})
                                .tag(c->index());
        box->setProperty(kCaptionProperty, caption);
        box->setChecked(true);
        fieldBoxes_.append(box);
    }
    // The last box is always in the lowest row, so its bottom plus a margin of 16 lets the panel
    // scroll to every box.
    if (!fieldBoxes_.isEmpty())
        Panel2->contents()->setMinimumHeight(fieldBoxes_.last()->geometry().bottom() + 16);

    // The last choice: a box is ticked when its caption occurs anywhere in the stored value.
    const QString stored = ui::IniFile(ExportFieldSetFile(ExportName)).readString(kExportSetSection, kExportSetKey);
    // Without a stored value every box ends up unticked.
    for (ui::CheckBox* box : fieldBoxes_)
        box->setChecked(!stored.isEmpty() && stored.contains(boxCaption(box)));
}

// The ticks must reach the columns before the export reads the grid. The dialog stays open
// afterwards, so the operator can change the ticks and export again.
void TfrmSelExportField::Button1Click()
{
    for (ui::CheckBox* box : fieldBoxes_) {
        if (ui::GridColumn* c = ExpGrid->column(ui::tag(box)))
            c->setVisible(box->isChecked());
    }
    ExportGridToXls(ExportName.trimmed(), cxGrid1);

    // Remembered whether the export went through or was cancelled.
    QString value = QStringLiteral("Begin");
    // Ticking A and C gives "Begin/A/C"; with nothing ticked the value is just "Begin".
    for (const ui::CheckBox* box : fieldBoxes_) {
        if (box->isChecked())
            value += u'/' + boxCaption(box);
    }
    const QString path = ExportFieldSetFile(ExportName);
    if (QFile::exists(path))
        QFile::remove(path);
    // The folder must exist before save writes into it; mkpath does nothing when it is already
    // there.
    QDir().mkpath(ui::hostPath(QStringLiteral("FieldExportSet")));
    ui::IniFile ini(path);
    ini.writeString(kExportSetSection, kExportSetKey, value);
    ini.save();
}

void TfrmSelExportField::Button2Click()
{
    close();
}

// Acts only on being ticked; unticking leaves the column boxes as they are. Clearing CheckBox2
// runs CheckBox2Click, which returns at once because its box is no longer ticked, so the two
// handlers do not chase each other.
void TfrmSelExportField::CheckBox1Click()
{
    if (!CheckBox1->isChecked())
        return;
    CheckBox2->setChecked(false);
    for (ui::CheckBox* box : fieldBoxes_)
        box->setChecked(true);
}

// The mirror of CheckBox1Click, with the same early return.
void TfrmSelExportField::CheckBox2Click()
{
    if (!CheckBox2->isChecked())
        return;
    CheckBox1->setChecked(false);
    for (ui::CheckBox* box : fieldBoxes_)
        box->setChecked(false);
}
