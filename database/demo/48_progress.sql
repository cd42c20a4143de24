-- Demo data: an order of this fortnight followed through greige issue, return, inspection,
-- put-away and dispatch (the progress list), the planned losses of the contracts, and a
-- second recent order with its label settings (the label and deduction settings).

update JYOrderCon_Main set JHSL = 3 where MainId in ('JW{K}001', 'JW{K}002', 'JW{K}003');
update JYOrderCon_Main set JHSL = 5 where MainId in ('JN{K}001', 'JN{K}002', 'JN{K}003');

insert into JYOrder_Main (MainId, OrderNo, ConNo, KHConNo, status, Filler, FillTime, EditCnt, CustomerNoName, CustomerNo,
  RanFactory, PBFactory, OrdDate, DLYDate, MPRTCode, MPRTCodeName, MPRTSpec, MPRTMF, MPRTKZ, MPRTCF, OrdPerson1, OrdPerson2,
  MPRTBZNote, MPRTTeBieNote, LBNameNote, MaiTouNote, MPRTKuanNO, SYRName, OrderKind, xsType, LBName, NLBName, PiZhong, XS,
  KouFenQty) values
  ('JM{K}006', 'M{K}006', 'XV{K}001', 'PO-GF-8812', '1', '王建国', '{T-10}', 0, 'GLOBAL FABRICS INC.', 'C001',
   '棉厂', '吴江盛泽恒力织造厂', '{D-10}', '{D+12}', 'OB-1001', '全棉府绸', '40S*40S 133*72', '145CM', '120G/M2', '100%棉',
   '陈晓燕', '王建国', '卷装 每卷100米 外套塑料袋', '不可有色差', '品名 颜色 缸号 米数', '客户唛头', 'PO-GF-8812',
   '绍兴欧柏林进出口有限公司', '', '长度换算净重', '通用英文标签', '包标签', 0.3, 0.174, 20),
  ('JM{K}007', 'M{K}007', 'XV{K}004', 'JH-0331', '0', '李明', '{T-3}', 0, '上海锦华服饰有限公司', 'C005',
   '棉厂', '南通金鹰纺织', '{D-3}', '{D+25}', 'OB-2002', '涤棉平布', '45S*45S 110*76', '160CM', '150G/M2', '65%涤35%棉',
   '周敏', '李明', '打包 每包4卷', '', '品名 颜色 缸号 米数', '中性唛头', 'JH-0331',
   '绍兴欧柏林纺织有限公司', '', '净重换算长度', '通用英文标签', '包标签', 0.25, 4.2, 15);

insert into JYOrder_Sub (SubId, MainId, OrderNo, XHNo, PRTKuanNO, PRTColor, PRTHX, PRTOrderQty, OrderUnit, PRTPrice, PriceUnit,
  SOrddefstr1, SOrddefstr2, SOrddefstr4, SOrddefstr9, Sorddefstr10, SOrdDefNote1) values
  ('JS{K}0009', 'JM{K}006', 'M{K}006', '1', 'GF-ST01', '漂白', '', 400, 'M', 1.85, 'USD', 'W-001', '已确认', 'WHITE', 'M', 'JB{K}0001', '补单'),
  ('JS{K}0010', 'JM{K}006', 'M{K}006', '2', 'GF-ST01', '藏青', '', 300, 'Y', 1.95, 'USD', 'N-019', '已确认', 'NAVY', 'M', 'JB{K}0002', '补单'),
  ('JS{K}0011', 'JM{K}007', 'M{K}007', '1', '', '米白', 'HX-021', 2000, 'M', 8.5, 'RMB', 'OW-02', '已确认', 'OFF WHITE', 'M', 'JB{K}0006', ''),
  ('JS{K}0012', 'JM{K}007', 'M{K}007', '2', '', '浅灰', '', 600, 'Kg', 8.5, 'RMB', 'LG-05', '已确认', 'LIGHT GREY', 'M', 'JB{K}0007', '');

-- Greige issued to the fortnight's order and back from dyeing.
insert into Contract_Cloth_LL (LLID, DHID, DHIDHelp, OrdSubId, SXDHID, SXMainID, FirstNo, FirstName, TPUnit, LLIdx,
  TPPS, TPQty, TPMQty, BCPQty, BCPMQty, HCPS, HCQty, HCMQty, HXPS, HXQty, HXUnit, JXJGFlag) values
  ('LL{K}0009', 'DH{K}0001', '', 'JS{K}0009', '', '', '绍兴华丰印染有限公司', '绍兴华丰印染有限公司', 'M', 1, 5, 420, 420, 0, 0, 5, 410, 410, 0, 0, 'M', 0),
  ('LL{K}0010', 'DH{K}0001', '', 'JS{K}0010', '', '', '绍兴华丰印染有限公司', '绍兴华丰印染有限公司', 'M', 2, 3, 290, 290, 0, 0, 0, 0, 0, 0, 0, 'M', 0);

-- Its rolls: four put away, one of them dispatched.
insert into WFB_MJJY (MJID, MainId, SubId, APId, MJXH, MJStr1, MJStr2, MJstr3, MJStr4, MJLen, MJTypeOther, MJQty1, MJQty2,
  MJQty3, MJQty4, MJMaoZ, MJFK, MJSJKZ, MKXS, MJType, MJBanZu, JTType, BaoID, BaoNo, PanDing, PrtAgnFlag, Filler, FillTime) values
  ('6{K}0001', 'JM{K}006', 'JS{K}0009', '', 1, 'M', '已出库', '', 'G2506-01', 101, 'M', 0, 0, 0.3, 17.4, 17.7, 145, 120, 0, '正品', '甲班', '1', '', '', '', 0, '赵师傅', '{T-4}'),
  ('6{K}0002', 'JM{K}006', 'JS{K}0009', '', 2, 'M', '已入库', '', 'G2506-01', 100, 'M', 0, 0, 0.3, 17.2, 17.5, 145, 120, 0, '正品', '甲班', '1', '', '', '', 0, '赵师傅', '{T-4}'),
  ('6{K}0003', 'JM{K}006', 'JS{K}0009', '', 3, 'M', '已入库', '', 'G2506-01', 99, 'M', 0, 0, 0.3, 17.1, 17.4, 145, 120, 0, '正品', '甲班', '1', '', '', '', 0, '赵师傅', '{T-4}'),
  ('6{K}0004', 'JM{K}006', 'JS{K}0009', '', 4, 'M', '已入库', '', 'G2506-01', 98, 'M', 0, 0, 0.3, 16.9, 17.2, 145, 120, 0, '次品', '甲班', '1', '', '', '', 0, '赵师傅', '{T-4}');

insert into CK_BanCP_CR (BCID, CRID, CRFlag, CRType, MainId, SubId, APID, MJID, CRTime, KGQty, Qty, QtyUnit, CPType,
  Filler, FillTime, RKOrdId, BaoNo, BaoID, RKPlace, CKOrdNo, CRNote) values
  ('JR{K}0601', 601, '入库', '检验入库', 'JM{K}006', 'JS{K}0009', '', '6{K}0001', '{D-3}', 17.7, 101, 'M', '正品', '吴仓管', '{T-3}', '9{K}0601', '', '', 'C区01', null, null),
  ('JR{K}0602', 602, '入库', '检验入库', 'JM{K}006', 'JS{K}0009', '', '6{K}0002', '{D-3}', 17.5, 100, 'M', '正品', '吴仓管', '{T-3}', '9{K}0601', '', '', 'C区01', null, null),
  ('JR{K}0603', 603, '入库', '检验入库', 'JM{K}006', 'JS{K}0009', '', '6{K}0003', '{D-3}', 17.4, 99, 'M', '正品', '吴仓管', '{T-3}', '9{K}0601', '', '', 'C区01', null, null),
  ('JR{K}0604', 604, '入库', '检验入库', 'JM{K}006', 'JS{K}0009', '', '6{K}0004', '{D-3}', 17.2, 98, 'M', '次品', '吴仓管', '{T-3}', '9{K}0601', '', '', 'C区01', null, null),
  ('CC{K}0601', 601, '出库', '正常出库', 'JM{K}006', 'JS{K}0009', '', '6{K}0001', '{T-1}', 17.7, 101, 'M', '正品', '吴仓管', '{T-1}', null, '', '', 'C区01', 'CK{K}601', '');

insert into CK_BanCP_KC (CRID, BCID, MJID, KCKGQty, KCQty, KCQtyUnit) values
  (601, 'JR{K}0601', '6{K}0001', 0, 0, 'M'),
  (602, 'JR{K}0602', '6{K}0002', 17.5, 100, 'M'),
  (603, 'JR{K}0603', '6{K}0003', 17.4, 99, 'M'),
  (604, 'JR{K}0604', '6{K}0004', 17.2, 98, 'M');
update CK_BanCP_CRID set CRID = (select max(CRID) from CK_BanCP_KC) where CRID < (select max(CRID) from CK_BanCP_KC);

-- The receivable quantity of its dispatched roll, in the unit of the roll's line.
insert into YF_Money_CR (YFID, YFTypeId, CRID, MainId, SubId, FactoryName, CRType, CRFlag, QtyFlag, CRTime, Qty, PS, QtyUnit,
  Price, Money, BBMoney, HuiLv, BZType, ComTaiTou, YFType, YFName, YFDefFlag1, Filler, FillTime) values
  ('CS{K}006', 'JM{K}006', (select CRID from YF_Money_KC where FactoryName = 'GLOBAL FABRICS INC.'), 'JM{K}006', '',
   'GLOBAL FABRICS INC.', '应收款登记', '应收收', 1, '{D-1}', 101, 1, 'M', 0, 0, 0, 1, 'USD', '', '自动生成', '销售金额', 0,
   '吴仓管', '{T-1}');
