-- Demo data: shipping plans, an invoice with its receivables and a receipt, and a freight
-- entrustment.

insert into JYOrderCY_Main (MainId, CYNO, OrdDate, OrdDefDate1, OrdDefDate2, DLYDate, OrdPerson1, OrdPerson2, CustomerNoName,
  CustomerNo, orddefstr10, orderNo, conNO, KHConNO, ConPerson1, conDefstr1, ConPerson2, conDefstr2, orddefstr1, orddefstr2,
  orddefstr3, orddefstr4, orddefstr5, orddefstr6, orddefstr7, MPRTBZNote, MPRTSCTeBieNote, LBNameNote, MaiTouNote, status,
  Filler, FillTime) values
  ('CY{K}001', 'CY_XV{K}001', '{T-6}', '{D-6}', '{D-3}', '{D+2}', '陈晓燕', '王建国', 'GLOBAL FABRICS INC.',
   'C001', 'GF', 'M{K}001', 'XV{K}001', 'PO-GF-8812', 'GLOBAL FABRICS INC.', '1200 S Main St, Los Angeles, CA, USA', 'SAME AS CONSIGNEE', '', '宁波中外运', '40HQ',
   '', 'T/T 30% DEPOSIT, BALANCE BEFORE SHIPMENT', 'FOB NINGBO', '海运', '格式一', '卷装 每卷100码 外套塑料袋', '', '品名 颜色 缸号 米数', '客户唛头', '1',
   '陈晓燕', '{T-6}'),
  ('CY{K}002', 'CY_XV{K}002', '{T-2}', '{D-2}', '{D+5}', '{D+12}', '刘丽', '王建国', 'EURO TEX GMBH',
   'C002', 'ET', 'D{K}001', 'XV{K}002', 'ET-2025-117', 'EURO TEX GMBH', 'Speicherstadt 12, Hamburg, Germany', 'SAME AS CONSIGNEE', '', '上海泛亚物流', '20GP',
   '', 'L/C AT SIGHT', 'CFR HAMBURG', '海运', '格式二', '卷装 每卷50米', '', '中英文标签', '中性唛头', '0',
   '刘丽', '{T-2}');

insert into JYOrderCY_Sub (SubId, MainId, Sorddefstr10, OrderNo, XHNo, PRTCode, PrtCodeName, PRTspec, PRTMF, PRTKZ, PRTColor,
  SOrddefstr4, Sorddefstr1, Sorddefstr2, PRTOrderQty, SordQty1, SordQty2, SordQty3, SordQty4, SordQty5, SordQty6, OrderUnit,
  PRTPrice, PriceUnit, PRTmoney, SOrdDefNote1) values
  ('CS{K}0001', 'CY{K}001', 'JS{K}0001', 'M{K}001', '1', 'OB-1001', '全棉府绸', '40S*40S 133*72', '145CM', '120G/M2', '漂白',
   'WHITE', 'W-001', '已确认', 5000, 4800, 12, 6.5, 860, 835, 48, 'M', 1.85, 'USD', 8880, ''),
  ('CS{K}0002', 'CY{K}001', 'JS{K}0002', 'M{K}001', '2', 'OB-1001', '全棉府绸', '40S*40S 133*72', '145CM', '120G/M2', '藏青',
   'NAVY', 'N-019', '已确认', 3000, 2900, 8, 4.1, 520, 505, 29, 'M', 1.95, 'USD', 5655, ''),
  ('CS{K}0004', 'CY{K}002', 'JS{K}0003', 'D{K}001', '1', 'OB-2001', '涤纶春亚纺', '75D*75D 150*90', '150CM', '150G/M2', '黑色',
   'BLACK', 'B-101', '已确认', 8000, 8000, 20, 10.2, 1850, 1800, 80, 'M', 0.95, 'USD', 7600, ''),
  ('CS{K}0005', 'CY{K}002', 'JS{K}0004', 'D{K}001', '2', 'OB-2001', '涤纶春亚纺', '75D*75D 150*90', '150CM', '150G/M2', '宝蓝',
   'ROYAL BLUE', 'RB-07', '待确认', 6000, 6000, 15, 7.7, 1390, 1350, 60, 'M', 0.95, 'USD', 5700, '');

insert into JY_CY_money (MainId, MoneyName, Money, PriceUnit, Note) values
  ('CY{K}001', '海运费', 1200, 'USD', ''),
  ('CY{K}001', '报关费', 300, 'RMB', '');

insert into JYOrderFB_Main (MainId, InvoiceNo, OrdDate, OrdDefDate1, CYNO, OrderNo, ConNo, KHConNo, CustomerNoName, CustomerNo,
  OrdPerson2, OrdDefStr3, OrdDefStr4, OrdDefStr5, OrdDefStr6, orddefstr7, OrdDefStr8, OrdDefStr9, OrdDefStr10, OrdDefStr11,
  OrdDefStr12, OrdDefStr13, OrdDefStr14, OrdDefStr15, ConPerson1, conDefstr1, ConPerson2, conDefstr2, MPRTBZNote, MPRTSCTeBieNote,
  status, Filler, FillTime) values
  ('FM{K}001', 'KGF{YY}001', '{T-3}', '{D+27}', 'CY_XV{K}001', 'M{K}001', 'XV{K}001', 'PO-GF-8812', 'GLOBAL FABRICS INC.', 'C001',
   '王建国', 'GLOBAL FABRICS / LOS ANGELES / C/NO.1-20', 'T/T 30% DEPOSIT, BALANCE BEFORE SHIPMENT', 'FOB NINGBO', '海运', '格式一',
   '3301040160000123456', 'BANK OF CHINA SHAOXING BRANCH', 'GF', 'BKCHCNBJ92A',
   'No.1 Renmin Road, Shaoxing', 'NINGBO', 'LOS ANGELES', '外销', 'GLOBAL FABRICS INC.', '1200 S Main St, Los Angeles, CA, USA', 'SAME AS CONSIGNEE', '',
   '卷装 每卷100码 外套塑料袋', '', '0', '陈晓燕', '{T-3}');

insert into JYOrderFB_Sub (SubId, MainId, XHNo, PRTCode, PrtCodeName, PRTspec, PRTMF, PRTKZ, PRTColor, SOrddefstr4, Sorddefstr1,
  Sorddefstr2, SordQty1, SordQty2, SordQty3, SordQty4, SordQty5, SordQty6, SordQty7, OrderUnit, PriceUnit, PrtPrice, Prtmoney,
  PRTOrderQty, SOrdDefNote1, OrderNo, Sorddefstr10) values
  ('FS{K}0001', 'FM{K}001', 1, 'OB-1001', '全棉府绸', '40S*40S 133*72', '145CM', '120G/M2', '漂白', 'WHITE', 'W-001',
   '已确认', 4800, 0, 6.5, 860, 835, 0, 12, 'M', 'USD', 1.85, 8880, 5000, '', 'M{K}001', 'CS{K}0001'),
  ('FS{K}0002', 'FM{K}001', 2, 'OB-1001', '全棉府绸', '40S*40S 133*72', '145CM', '120G/M2', '藏青', 'NAVY', 'N-019',
   '已确认', 2900, 0, 4.1, 520, 505, 0, 8, 'M', 'USD', 1.95, 5655, 3000, '', 'M{K}001', 'CS{K}0002');

-- Receivables of the invoice lines and a receipt booked by the finance module.
insert into YF_Money_CR (YFID, YFTypeId, CRID, MainId, SubId, FactoryName, CRType, CRFlag, QtyFlag, CRTime, Qty, PS, QtyUnit,
  Price, Money, BBMoney, HuiLv, BZType, ComTaiTou, YFType, YFName, YFDefFlag1, Note, Filler, FillTime) values
  ('YS{K}001', 'FM{K}001', 4, 'FM{K}001', 'FS{K}0001', 'GLOBAL FABRICS INC.', '应收款登记', '应收收', 1, '{D-3}', 4800, 0, 'M', 1.85, 8880, 63048, 7.1, 'USD', '', '自动生成', '销售金额', 0, '', '陈晓燕', '{T-3}'),
  ('YS{K}002', 'FM{K}001', 4, 'FM{K}001', 'FS{K}0002', 'GLOBAL FABRICS INC.', '应收款登记', '应收收', 1, '{D-3}', 2900, 0, 'M', 1.95, 5655, 40150.5, 7.1, 'USD', '', '自动生成', '销售金额', 0, '', '陈晓燕', '{T-3}'),
  ('SK{K}001', '', 4, 'JM{K}001', '', 'GLOBAL FABRICS INC.', '收款登记', '应收收', -1, '{D-30}', 0, 0, '', 0, 5000, 35500, 7.1, 'USD', '', '手工录入', '定金', 0, '30%定金', '郑会计', '{T-30}');

insert into JYOrderWT_Main (MainId, WTNo, conNo, orderNo, KHConNo, orddefstr1, CustomerNoName, ConPerson1, ConPerson2, conDefstr1,
  vessel, voy, XYNO, BLNo, TDNum, original, Attached, Payaddress, POD, Export, DLYaddress, DLYDate, Validtime, goodsdate, shiptime,
  MPRTBZNote, ifFp, ifzy, status, chker, chktime, filler, filltime) values
  ('HY{K}001', 'WT_XV{K}001', 'XV{K}001', 'M{K}001', 'PO-GF-8812', '绍兴欧柏林进出口有限公司', '绍兴欧柏林进出口有限公司',
   'GLOBAL FABRICS INC.', 'SAME AS CONSIGNEE', '1200 S Main St, Los Angeles, CA, USA',
   'COSCO SHIPPING ARIES', '035E', '', '', '3', '3', '2', 'FREIGHT COLLECT', 'LOS ANGELES', '宁波', '绍兴柯桥仓库',
   '{D-1}', '{D+30}', '{D-2}', '{D+10}', '卷装 每卷100码 外套塑料袋', 'F', 'F', '1', '王建国', '{T-1}', '陈晓燕', '{T-2}');

insert into JYOrderWT_Sub (SubId, MainId, XHNO, PRTCode, PRTCodeName, PRTColor, PRTspec, SordQty1, SordQty2, SordQty3, SordQty4,
  OrderUnit, PRTprice, PriceUnit, Money, BJNO, BGType, GoodsNo, SOrdDefNote1, SOrdDefNote3, SOrdDefNote4) values
  ('HY{K}0002', 'HY{K}001', 1, 'OB-1001', '全棉府绸', '漂白', '40S*40S 133*72', 48, 6.5, 4800, 860, 'M', 1.85, 'USD', 8880, 'N/M', 'ROLL', 'GF-ST01', '', 'FOB NINGBO', 'CS{K}0001'),
  ('HY{K}0003', 'HY{K}001', 2, 'OB-1001', '全棉府绸', '藏青', '40S*40S 133*72', 29, 4.1, 2900, 520, 'M', 1.95, 'USD', 5655, 'N/M', 'ROLL', 'GF-ST01', '', 'FOB NINGBO', 'CS{K}0002');

-- Invoice numbers continue per type, customer short name and year.
insert into SY_MaxBH (Prefix, BHDate, MaxNo) values ('KGF{YY}', '', 1);
