#pragma once
// Session values and the data module shared by every screen of the module.
#include "platform/data/Query.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Styles.h"

#include <QObject>

// Set by every GetDllForm call, for all open screens at once; screens only read them.
extern QString DName;      // operator name
extern QString DCode;      // operator id
extern QString FormPara;   // mode word
extern QString Formname;   // caption as received
extern QString FormPara1;  // rights word
extern QString FormPara2;  // second rights word
extern QString FormPara3;
extern QString FormPara4;
extern QString FormPara5;
extern QString FormPara6;
extern QString FormPara7;
extern QString FormPara8;
extern QString FormPara9;
extern QString FormPara10;
extern QString ConnStr;
extern QDateTime ServerDate;

// The toolbar pictures by index.
struct ToolImageList {
    QIcon icon(int index) const { return ui::toolbarIcon(index); }
    int count() const { return ui::kToolImageCount; }
};

class TDataLink_Ombrelin : public QObject {
    Q_OBJECT
public:
    explicit TDataLink_Ombrelin(QObject* owner);
    ~TDataLink_Ombrelin() override;

    db::Connection ADOLink;  // the one shared connection of all screens
    db::Query AdoDataLink;   // general query
    ToolImageList MirelImgList;
    const ui::StyleRepository& MirelColorBase;
};

// The data module, or null before the first call and after it was freed.
extern TDataLink_Ombrelin* DataLink_Ombrelin;
