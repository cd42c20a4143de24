-- Demo data for the inspection station: two more batches of the royal-blue line of the
-- polyester order returned from dyeing, each with its vat card (written by the dyeing
-- module under the code of the batch's vat label), and the first rolls of one card,
-- inspected by the demo host's operator at machine "1".

insert into CK_SXPB_CR (SPID, OrdMainIDCK, OrdsubIDCK, gangNO, RCgangNO, QtyUnit, PS, Qty, CRTime, Filler, FillTime) values
  ('VAT-2503-05', 'JM{K}002', 'JS{K}0004', 'G2503-05', 'YS-0461', 'M', 31, 3050, '{D-2}', '周敏', '{T-2}'),
  ('VAT-2503-06', 'JM{K}002', 'JS{K}0004', 'G2503-06', 'YS-0462', 'M', 30, 2980, '{D-1}', '周敏', '{T-1}');

insert into JYOrder_Sub_AnPai (APID, MainId, SubId, LLID, ADefDate1, AOrddefstr1, AOrddefstr2, AOrddefstr3, AOrddefstr4,
  AOrddefstr5, AOrddefstr6, GangNo, AOrdQty1, AOrdQty2, ZSXS, APType, AOrdFlag1, JYMF, JYKZ, AOrdDefNote1, HCYZQty, HCMQty,
  Filler, FillTime, Aordflag10) values
  ('VAT-2503-05', 'JM{K}002', 'JS{K}0004', 'LL{K}0004', '{D-2}', 'G2503-05', 'M', 'M', '杭州永盛染整厂',
   '杭州永盛染整厂', '长兴宏达纺织有限公司', 'YS-0461', 3050, 31, 0, '正常回仓', 0, 150, 150, '', 3050, 0, '刘丽', '{T-2}', 0),
  ('VAT-2503-06', 'JM{K}002', 'JS{K}0004', 'LL{K}0004', '{D-1}', 'G2503-06', 'M', 'M', '杭州永盛染整厂',
   '杭州永盛染整厂', '长兴宏达纺织有限公司', 'YS-0462', 2980, 30, 0, '正常回仓', 0, 150, 150, '', 2980, 0, '刘丽', '{T-1}', 0);

-- The issue row's returned totals and the dye works' account follow the new batches.
update Contract_Cloth_LL set HCPS = 61, HCQty = 6030 where LLID = 'LL{K}0004';
insert into YF_Money_CR (YFID, YFTypeId, CRID, MainId, SubId, FactoryName, CRType, CRFlag, QtyFlag, CRTime, Qty, PS, QtyUnit,
  Price, Money, BBMoney, HuiLv, BZType, ComTaiTou, YFType, YFName, YFDefFlag1, Filler, FillTime) values
  ('RJ{K}005', 'VAT-2503-05', 7, 'JM{K}002', 'JS{K}0004', '杭州永盛染整厂', '应付款登记', '应付付', 1, '{D-2}', 3050, 31, 'M', 0.75, 2287.5, 2287.5, 1, '人民币', '绍兴欧柏林进出口有限公司', '自动生成', '染费', 0, '刘丽', '{T-2}'),
  ('RJ{K}006', 'VAT-2503-06', 7, 'JM{K}002', 'JS{K}0004', '杭州永盛染整厂', '应付款登记', '应付付', 1, '{D-1}', 2980, 30, 'M', 0.75, 2235, 2235, 1, '人民币', '绍兴欧柏林进出口有限公司', '自动生成', '染费', 0, '刘丽', '{T-1}');
update YF_Money_KC set
  KCMoney = (select sum(Money*QtyFlag) from YF_Money_CR where CRID = 7),
  KCBBMoney = (select sum(BBMoney*QtyFlag) from YF_Money_CR where CRID = 7)
where CRID = 7;

insert into WFB_MJJY (MJID, MainId, SubId, APId, MJXH, MJStr1, MJStr2, MJstr3, MJStr4, MJLen, MJTypeOther, MJQty1, MJQty2,
  MJQty3, MJQty4, MJMaoZ, MJFK, MJSJKZ, MKXS, MJType, MJBanZu, JTType, BaoID, BaoNo, PanDing, PrtAgnFlag, Filler, FillTime) values
  ('1{K}0017', 'JM{K}002', 'JS{K}0004', 'VAT-2503-05', 1, 'M', '未入库', '', 'G2503-05', 101, 'M', 0, 0,
   0.25, 20.0, 20.25, 150, 150, 0.198, '正品', '', '1', '', '', '', 0, '管理员', '{T-1}'),
  ('1{K}0018', 'JM{K}002', 'JS{K}0004', 'VAT-2503-05', 2, 'M', '未入库', '', 'G2503-05', 99, 'M', 0, 0,
   0.25, 19.6, 19.85, 150, 150, 0.198, '次品', '', '1', '', '', '', 0, '管理员', '{T-1}'),
  ('1{K}0019', 'JM{K}002', 'JS{K}0004', 'VAT-2503-05', 3, 'M', '未入库', '', 'G2503-05', 103, 'M', 0, 0,
   0.25, 20.4, 20.65, 150, 150, 0.198, '正品', '', '1', '', '', '', 0, '管理员', '{T-1}');

insert into WFB_MJJY_CD (MCID, MJID, CDName, CDBeg, CDEnd, CDQty, KouFenQty, KouFenType, CDReason) values
  ('MC{K}00009', '1{K}0018', '色差', '30', '42', 12, 4, '1米内连续出现瑕疵', ''),
  ('MC{K}00010', '1{K}0018', '污渍', '77', '77', 0, 1, '0-3"', ''),
  ('MC{K}00011', '1{K}0019', '测幅宽', '50', '50', 0, 0, '', '');
