/*
 * Keeps the fixed table of screen types and looks up captions in it. The menu takes its rows and
 * groups from the table, while a caller that has only a type number gets its caption through
 * captionForType. Both functions work on the same list, so one new row serves menu and lookup.
 */
#include "ScreenMenu.h"

const QList<ScreenMenuItem>& screenMenu()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Row order matters to callers that walk the list: types are not sorted, and the rows of one
    // group stand together. Type -1 is a real screen, so a negative number cannot stand for
    // "none".
    static const QList<ScreenMenuItem> items = {
        {61, QStringLiteral("我的管家"), QStringLiteral("公共")},
        {0, QStringLiteral("订单合同"), QStringLiteral("订单")},
        {1, QStringLiteral("订单合同(内销)"), QStringLiteral("订单")},
        {-1, QStringLiteral("订单合同(来料加工)"), QStringLiteral("订单")},
        {201, QStringLiteral("生产指示单"), QStringLiteral("订单")},
        {23, QStringLiteral("生产指示单进度"), QStringLiteral("订单")},
        {11, QStringLiteral("标签设置"), QStringLiteral("订单")},
        {33, QStringLiteral("标签设置(复制)"), QStringLiteral("订单")},
        {28, QStringLiteral("放样指示单"), QStringLiteral("订单")},
        {29, QStringLiteral("放样指示单统计"), QStringLiteral("订单")},
        {6, QStringLiteral("坯布采购合同"), QStringLiteral("采购")},
        {7, QStringLiteral("坯布到货"), QStringLiteral("采购")},
        {8, QStringLiteral("坯布领料"), QStringLiteral("采购")},
        {9, QStringLiteral("外加工"), QStringLiteral("采购")},
        {21, QStringLiteral("待检仓库库存"), QStringLiteral("采购")},
        {22, QStringLiteral("布匹回仓查询"), QStringLiteral("采购")},
        {24, QStringLiteral("坯布库存汇总查询"), QStringLiteral("采购")},
        {3, QStringLiteral("采购合同"), QStringLiteral("采购")},
        {4, QStringLiteral("纱线到货"), QStringLiteral("采购")},
        {41, QStringLiteral("纱线前加工"), QStringLiteral("采购")},
        {5, QStringLiteral("纱线织成品出库"), QStringLiteral("采购")},
        {611, QStringLiteral("加工合同"), QStringLiteral("采购")},
        {10, QStringLiteral("检验指示单"), QStringLiteral("检验")},
        {2, QStringLiteral("成品检验"), QStringLiteral("检验")},
        {12, QStringLiteral("布匹管理"), QStringLiteral("检验")},
        {19, QStringLiteral("检验报告"), QStringLiteral("检验")},
        {20, QStringLiteral("检验分析"), QStringLiteral("检验")},
        {13, QStringLiteral("成品入库扫描"), QStringLiteral("仓库")},
        {14, QStringLiteral("成品出库扫描"), QStringLiteral("仓库")},
        {15, QStringLiteral("成品入库列表"), QStringLiteral("仓库")},
        {16, QStringLiteral("成品出库列表"), QStringLiteral("仓库")},
        {17, QStringLiteral("成品库存列表"), QStringLiteral("仓库")},
        {18, QStringLiteral("成品库存汇总列表"), QStringLiteral("仓库")},
        {30, QStringLiteral("成品入库汇总信息"), QStringLiteral("仓库")},
        {31, QStringLiteral("成品出库汇总信息"), QStringLiteral("仓库")},
        {32, QStringLiteral("成品出库检验汇总"), QStringLiteral("仓库")},
        {25, QStringLiteral("出运计划"), QStringLiteral("出运")},
        {26, QStringLiteral("货运委托"), QStringLiteral("出运")},
        {27, QStringLiteral("发票信息"), QStringLiteral("出运")},
    };
    return items;
}

QString captionForType(int type)
{
    // The first match wins, so a type number must stay unique for its caption to be found; 61
    // gives 我的管家.
    for (const ScreenMenuItem& i : screenMenu())
        if (i.type == type)
            return i.caption;
    // An unlisted type still gets a caption: 99 gives 屏幕 99.
    return QStringLiteral("屏幕 %1").arg(type);
}
