-- Demo data: recent sample instructions for the sample list and the sample statistics
-- (within their default date ranges), with samples of several lines and colours.

insert into JYOrderFY_Main (MainId, OrderNo, Status, Filler, Filltime, Editer, EditTime, Chker, Chktime, Orddefdate1, OrdQty9, OrddefNote1,
  ConNo, OrdDate, DLYDate, CustomerNo, CustomerNoName, OrdDefStr1, OrdDefStr2, OrdDefStr3, OrdDefStr4, OrdDefStr5, OrdDefStr6, orddefstr7,
  MPRTCode, MPRTCodeName, MPRTKuanNO, MPRTMF, MPRTKZ, PBFactory, RanFactory, CPCFBi, MPRTSL, MPRTNiuDu, MPRTPH,
  MPRTColorLaoDu1, MPRTColorLaoDu2, MPRTColorLaoDu3, MPRTColorLaoDu4, MPRTDingPoLv,
  OrdQty1, OrdQty2, OrdQty3, OrdQty5, OrdQty6, OrdQty7, MPRTTeBieNote, Note, OrdFlag1) values
  ('FY{K}101', 'PA{YY}003GF', '0', '王建国', '{T-6}', '王建国', '{T-5}', null, null, null, null, null,
   'XV{K}002', '{D-6}', '{D+8}', 'GF', 'GLOBAL FABRICS INC.', 'A', '生产一组', '2025秋冬', '不磨毛', 'AATCC', 'USD', '',
   'OB-1001', '全棉府绸', 'PO-GF-9020', '145CM', '120G/M2', '吴江盛泽恒力织造厂', '绍兴华丰印染有限公司', '100%棉', '±3%', '≤5%', '4.0-7.5',
   '4级', '3级', '4级', '4级', '≥250N',
   150, 4, 2, 200, 80, 20, '1.颜色以客户色卡为准
2.布面无明显色差', '印花打样', 1),
  ('FY{K}102', 'PB{YY}002JH', '1', '李明', '{T-10}', null, null, '郑会计', '{T-3}', '{D-3}', 980, '微信转账',
   '', '{D-10}', '{D+2}', 'JH', '上海锦华服饰有限公司', 'B', '生产二组', '2025秋冬', '磨毛', 'GB', 'RMB', '',
   'OB-2002', '涤棉平布', 'JH-0410', '160CM', '150G/M2', '南通金鹰纺织', '绍兴华丰印染有限公司', '65%涤35%棉', '±5%', '≤5%', '5.5-7.5',
   '3-4级', '2-3级', '4级', '3-4级', '≥300N',
   0, 0, 3.5, 300, 60, 0, '', '', 1),
  ('FY{K}103', 'PA{YY}004HM', '0', '王建国', '{T-2}', null, null, null, null, null, null, null,
   'XV{K}003', '{D-2}', '{D+12}', 'HM', 'HANMI TRADING CO.', 'A', '生产一组', '2026春夏', '不磨毛', 'ISO', 'USD', '大货试样',
   'OB-2001', '涤纶春亚纺', 'HM-5588', '150CM', '150G/M2', '长兴宏达纺织有限公司', '杭州永盛染整厂', '100%涤纶', '±3%', '≤3%', '4.0-7.5',
   '4级', '3-4级', '4级', '4级', '≥250N',
   120, 2, 0, 150, 45, 0, '', '大货前确认手感', 1);

insert into JYOrderFY_Sub (SubId, MainId, XHNo, SOrddefstr1, PRTColor, SOrddefstr4, PRTHX, PRTOrderQty, OrderUnit, PRTPrice,
  SOrdQty1, SOrdQty2, SOrddefstr3, SOrddefstr5, SOrdDefNote1) values
  ('FY{K}1011', 'FY{K}101', '1', 'GF-ST02', '漂白', 'WHITE', 'HX-101', 20, 'M', 1.85, 20, 1, 'HF-11', '', ''),
  ('FY{K}1012', 'FY{K}101', '2', 'GF-ST02', '漂白', 'WHITE', 'HX-102', 15, 'M', 1.85, 14, 1, 'HF-12', '', '花型二'),
  ('FY{K}1013', 'FY{K}101', '3', 'GF-ST02', '藏青', 'NAVY', 'HX-101', 25, 'M', 1.95, 25, 2, 'HF-13', '', ''),
  ('FY{K}1021', 'FY{K}102', '1', '', '米白', 'OFF WHITE', '', 40, 'M', 8.5, 40, 2, '', '', ''),
  ('FY{K}1022', 'FY{K}102', '2', '', '浅灰', 'LIGHT GREY', '', 40, 'M', 8.5, 38, 2, '', '', ''),
  ('FY{K}1031', 'FY{K}103', '1', 'HM-01', '黑色', 'BLACK', '', 30, 'M', 2.6, 0, 0, '', '', ''),
  ('FY{K}1032', 'FY{K}103', '2', 'HM-01', '大红', 'RED', '', 30, 'M', 2.6, 0, 0, '', '', '');

-- The counters of the sample numbers stand at the highest number above.
update SY_MaxBH set MaxNo = 4 where Prefix = 'A{YY}' and BHDate = '';
update SY_MaxBH set MaxNo = 2 where Prefix = 'B{YY}' and BHDate = '';
