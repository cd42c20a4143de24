#pragma once
// The session values (module/common/Session.h) and the data module shared by every screen.
#include "module/common/Session.h"
#include "platform/data/Query.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Styles.h"

#include <QObject>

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
