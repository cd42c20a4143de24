-- Demo data: invoices of the last days (domestic, export in euros, a credit note and a void
-- one) with their receivables, and the exchange rates of the currency list.

-- Base units per unit of each foreign currency (the note of the currency's entry).
update KH_Zdy set Note = '7.1' where Type = 'PriceUnit' and ZDYName = 'USD';
update KH_Zdy set Note = '7.8' where Type = 'PriceUnit' and ZDYName = 'EUR';
update KH_Zdy set Note = '0.91' where Type = 'PriceUnit' and ZDYName = 'HKD';

-- The dollar receivables of the first invoice carry the dollar's rate.
update YF_Money_CR set HuiLv = 7.1, BBMoney = 63048 where YFID = 'YS{K}001';
update YF_Money_CR set HuiLv = 7.1, BBMoney = 40150.5 where YFID = 'YS{K}002';

insert into JYOrderFB_Main (MainId, InvoiceNo, OrdDate, OrdDefDate1, CYNO, OrderNo, ConNo, KHConNo, CustomerNoName, CustomerNo,
  OrdPerson2, OrdDefStr3, OrdDefStr4, OrdDefStr5, OrdDefStr6, orddefstr7, OrdDefStr8, OrdDefStr9, OrdDefStr10, OrdDefStr11,
  OrdDefStr12, OrdDefStr13, OrdDefStr14, OrdDefStr15, ConPerson1, conDefstr1, ConPerson2, conDefstr2, MPRTBZNote, MPRTSCTeBieNote,
  status, Filler, FillTime) values
  ('FM{K}101', 'QJH{YY}001', '{T-1}', '{D+29}', '', 'M{K}001', 'XV{K}001', '', '上海锦华服饰有限公司', 'C005',
   '李明', '', '月结30天', '出厂价', '汽运', '格式一', '3301040160000654321', '中国银行绍兴柯桥支行', 'JH', 'BKCHCNBJ92A',
   '绍兴市柯桥区柯桥街道1号', '绍兴', '上海', '内销', '上海锦华服饰有限公司', '上海市闵行区莘庄工业区88号', '', '', '', '',
   '0', '陈晓燕', '{T-1}'),
  ('FM{K}102', 'KET{YY}001', '{T-2}', '{D+58}', 'CY_XV{K}002', 'D{K}001', 'XV{K}002', 'ET-2025-117', 'EURO TEX GMBH', 'C002',
   '王建国', 'EURO TEX / HAMBURG / C/NO.1-35', 'L/C AT SIGHT', 'CFR HAMBURG', '海运', '格式二', '3301040160000123456',
   'BANK OF CHINA SHAOXING BRANCH', 'ET', 'BKCHCNBJ92A', 'No.1 Renmin Road, Shaoxing', 'NINGBO', 'HAMBURG', '外销',
   'EURO TEX GMBH', 'Speicherstadt 12, Hamburg, Germany', 'SAME AS CONSIGNEE', '', '卷装 每卷50米', '', '0', '刘丽', '{T-2}'),
  ('FM{K}103', 'KGF{YY}002', '{T-0}', '{D+30}', '', 'M{K}001', 'XV{K}001', 'PO-GF-8812', 'GLOBAL FABRICS INC.', 'C001',
   '王建国', '', 'T/T', 'FOB NINGBO', '海运', '格式一', '3301040160000123456', 'BANK OF CHINA SHAOXING BRANCH', 'GF',
   'BKCHCNBJ92A', 'No.1 Renmin Road, Shaoxing', 'NINGBO', 'LOS ANGELES', '外销', 'GLOBAL FABRICS INC.',
   '1200 S Main St, Los Angeles, CA, USA', 'SAME AS CONSIGNEE', '', '质量扣款', '', '0', '陈晓燕', '{T-0}'),
  ('FM{K}104', 'KAN{YY}001', '{T-4}', '{D+26}', '', 'M{K}001', 'XV{K}001', '', 'AL NOOR TEXTILES LLC', 'C003',
   '张伟', '', 'T/T', 'CIF DUBAI', '海运', '格式一', '', '', 'AN', '', '', 'NINGBO', 'DUBAI', '外销',
   'AL NOOR TEXTILES LLC', 'Deira, Dubai, UAE', '', '', '', '', '1', '陈晓燕', '{T-4}');

insert into JYOrderFB_Sub (SubId, MainId, XHNo, PRTCode, PrtCodeName, PRTspec, PRTMF, PRTKZ, PRTColor, SOrddefstr4, Sorddefstr1,
  Sorddefstr2, SordQty1, SordQty2, SordQty3, SordQty4, SordQty5, SordQty6, SordQty7, OrderUnit, PriceUnit, PrtPrice, Prtmoney,
  PRTOrderQty, SOrdDefNote1, OrderNo, Sorddefstr10) values
  ('FS{K}0101', 'FM{K}101', 1, 'OB-1001', '全棉府绸', '40S*40S 133*72', '145CM', '120G/M2', '漂白', 'WHITE', 'W-001',
   '已确认', 1200, 0, 1.6, 215, 208, 0, 3, 'M', 'RMB', 12.5, 15000, 1200, '', 'M{K}001', ''),
  ('FS{K}0102', 'FM{K}101', 2, 'OB-1001', '全棉府绸', '40S*40S 133*72', '145CM', '120G/M2', '藏青', 'NAVY', 'N-019',
   '已确认', 800.5, 0, 1.1, 146, 140, 0, 2, 'M', 'RMB', 13.2, 10566.6, 800, '', 'M{K}001', ''),
  ('FS{K}0103', 'FM{K}102', 1, 'OB-2001', '涤纶春亚纺', '75D*75D 150*90', '150CM', '150G/M2', '黑色', 'BLACK', 'B-101',
   '已确认', 8000, 0, 10.2, 1850, 1800, 0, 20, 'M', 'EUR', 0.87, 6960, 8000, '', 'D{K}001', 'CS{K}0004'),
  ('FS{K}0104', 'FM{K}102', 2, 'OB-2001', '涤纶春亚纺', '75D*75D 150*90', '150CM', '150G/M2', '宝蓝', 'ROYAL BLUE', 'RB-07',
   '待确认', 6000, 0, 7.7, 1390, 1350, 0, 15, 'M', 'EUR', 0.87, 5220, 6000, '', 'D{K}001', 'CS{K}0005'),
  ('FS{K}0105', 'FM{K}103', 1, 'OB-1001', '全棉府绸', '40S*40S 133*72', '145CM', '120G/M2', '漂白', 'WHITE', 'W-001',
   '已确认', -100, 0, 0, 0, 0, 0, 0, 'M', 'USD', 1.85, -185, 0, '色差扣款', 'M{K}001', ''),
  ('FS{K}0106', 'FM{K}104', 1, 'OB-1001', '全棉府绸', '40S*40S 133*72', '145CM', '120G/M2', '漂白', 'WHITE', 'W-001',
   '已确认', 500, 0, 0.7, 90, 87, 0, 2, 'M', 'USD', 1.9, 950, 500, '', 'M{K}001', '');

-- Accounts for the customers that have none yet.
insert into YF_Money_KC (CRID, FactoryName, ZdyStr1, KCMoney, KCBBMoney)
  select (select CRID + 1 from YF_Money_CRID), '上海锦华服饰有限公司', '应收收', 0, 0
  where not exists (select 1 from YF_Money_KC where FactoryName = '上海锦华服饰有限公司');
update YF_Money_CRID set CRID = (select max(CRID) from YF_Money_KC);
insert into YF_Money_KC (CRID, FactoryName, ZdyStr1, KCMoney, KCBBMoney)
  select (select CRID + 1 from YF_Money_CRID), 'EURO TEX GMBH', '应收收', 0, 0
  where not exists (select 1 from YF_Money_KC where FactoryName = 'EURO TEX GMBH');
update YF_Money_CRID set CRID = (select max(CRID) from YF_Money_KC);

-- One receivable per line of the normal invoices; the void one has none.
insert into YF_Money_CR (YFID, YFTypeId, CRID, MainId, SubId, FactoryName, CRType, CRFlag, QtyFlag, CRTime, Qty, PS, QtyUnit,
  Price, Money, BBMoney, HuiLv, BZType, ComTaiTou, YFType, YFName, YFDefFlag1, Note, Filler, FillTime) values
  ('YS{K}101', 'FM{K}101', (select CRID from YF_Money_KC where FactoryName = '上海锦华服饰有限公司'), 'FM{K}101', 'FS{K}0101', '上海锦华服饰有限公司',
   '应收款登记', '应收收', 1, '{D-1}', 1200, 0, 'M', 12.5, 15000, 15000, 1, 'RMB', '', '自动生成', '销售金额', 0, '', '陈晓燕', '{T-1}'),
  ('YS{K}102', 'FM{K}101', (select CRID from YF_Money_KC where FactoryName = '上海锦华服饰有限公司'), 'FM{K}101', 'FS{K}0102', '上海锦华服饰有限公司',
   '应收款登记', '应收收', 1, '{D-1}', 800.5, 0, 'M', 13.2, 10566.6, 10566.6, 1, 'RMB', '', '自动生成', '销售金额', 0, '', '陈晓燕', '{T-1}'),
  ('YS{K}103', 'FM{K}102', (select CRID from YF_Money_KC where FactoryName = 'EURO TEX GMBH'), 'FM{K}102', 'FS{K}0103', 'EURO TEX GMBH',
   '应收款登记', '应收收', 1, '{D-2}', 8000, 0, 'M', 0.87, 6960, 54288, 7.8, 'EUR', '', '自动生成', '销售金额', 0, '', '刘丽', '{T-2}'),
  ('YS{K}104', 'FM{K}102', (select CRID from YF_Money_KC where FactoryName = 'EURO TEX GMBH'), 'FM{K}102', 'FS{K}0104', 'EURO TEX GMBH',
   '应收款登记', '应收收', 1, '{D-2}', 6000, 0, 'M', 0.87, 5220, 40716, 7.8, 'EUR', '', '自动生成', '销售金额', 0, '', '刘丽', '{T-2}'),
  ('YS{K}105', 'FM{K}103', (select CRID from YF_Money_KC where FactoryName = 'GLOBAL FABRICS INC.'), 'FM{K}103', 'FS{K}0105', 'GLOBAL FABRICS INC.',
   '应收款登记', '应收收', 1, '{D-0}', -100, 0, 'M', 1.85, -185, -1313.5, 7.1, 'USD', '', '自动生成', '销售金额', 0, '', '陈晓燕', '{T-0}');

-- Each line keeps the rate it was booked at; the void invoice's dollars were booked at 7.1.
update JYOrderFB_Sub set HuiLv = (select max(Y.HuiLv) from YF_Money_CR Y where Y.YFID like 'YS%'
  and Y.YFTypeId = JYOrderFB_Sub.MainId and Y.SubId = JYOrderFB_Sub.SubId);
update JYOrderFB_Sub set HuiLv = 7.1 where MainId = 'FM{K}104';

-- The invoice customers' accounts hold the sums of their entries, in cents.
update YF_Money_KC set
  KCMoney = round((select coalesce(sum(A.Money*A.QtyFlag), 0) from YF_Money_CR A where A.CRID = YF_Money_KC.CRID), 2),
  KCBBMoney = round((select coalesce(sum(A.BBMoney*A.QtyFlag), 0) from YF_Money_CR A where A.CRID = YF_Money_KC.CRID), 2)
  where FactoryName in ('GLOBAL FABRICS INC.', 'EURO TEX GMBH', '上海锦华服饰有限公司');

-- Invoice numbers continue per type, customer short name and year.
update SY_MaxBH set MaxNo = 2 where Prefix = 'KGF{YY}';
insert into SY_MaxBH (Prefix, BHDate, MaxNo) values ('QJH{YY}', '', 1), ('KET{YY}', '', 1), ('KAN{YY}', '', 1);
