-- Demo data: sales contracts, production orders and sample instructions.

insert into JYOrderCon_Main (MainId, ConNo, MPRTType, status, Filler, FillTime, OrdDate, DlyDate, ConPerson1, KHConNo,
  CustomerNoName, CustomerNo, SYRName, SYRAddress, TelNo, FaxNo, EmailNo, BankNo, BankName, BankAddress, BankSelfFastNo,
  FromPlace, ToPlace, PriceNote, QtyNote, Payment, ShippMent, DlyNote, ConPerson2, conDefstr2, ConPerson3, conDefstr6,
  MPRTCodeName, MPRTCode, MPRTSpec, MPRTMF, MPRTKZ, CPCFBi) values
  ('JW{K}001', 'XV{K}001', '外销', '0', '王建国', '{T-40}', '{D-40}', '{D+20}', 'John Smith', 'PO-GF-8812',
   'GLOBAL FABRICS INC.', 'C001', 'SHAOXING OMBRELIN IMP.&EXP. CO.,LTD.', 'No.88 Keqiao Road, Shaoxing, Zhejiang, China', '0575-84001234', '0575-84001235', 'sales@ombrelin.example',
   '3301040160000123456', 'BANK OF CHINA SHAOXING BRANCH', 'No.1 Renmin Road, Shaoxing', 'BKCHCNBJ92A',
   'NINGBO', 'LOS ANGELES', 'FOB', 'MORE OR LESS 3% ALLOWED', 'T/T 30% DEPOSIT, BALANCE BEFORE SHIPMENT', 'WITHIN 30 DAYS AFTER RECEIPT OF DEPOSIT', '一次交清',
   'GLOBAL FABRICS INC.', '1200 S Main St, Los Angeles, CA, USA', 'SAME AS CONSIGNEE', '',
   '全棉府绸', 'OB-1001', '40S*40S 133*72', '145CM', '120G/M2', '100%棉'),
  ('JW{K}002', 'XV{K}002', '外销', '0', '王建国', '{T-36}', '{D-36}', '{D+25}', 'Anna Müller', 'ET-2025-117',
   'EURO TEX GMBH', 'C002', 'SHAOXING OMBRELIN IMP.&EXP. CO.,LTD.', 'No.88 Keqiao Road, Shaoxing, Zhejiang, China', '0575-84001234', '0575-84001235', 'sales@ombrelin.example',
   '3301040160000123456', 'BANK OF CHINA SHAOXING BRANCH', 'No.1 Renmin Road, Shaoxing', 'BKCHCNBJ92A',
   'SHANGHAI', 'HAMBURG', 'CFR', 'MORE OR LESS 3% ALLOWED', 'L/C AT SIGHT', 'WITHIN 30 DAYS AFTER RECEIPT OF DEPOSIT', '分批交货',
   'EURO TEX GMBH', 'Speicherstadt 12, Hamburg, Germany', 'SAME AS CONSIGNEE', '',
   '涤纶春亚纺', 'OB-2001', '75D*75D 150*90', '150CM', '150G/M2', '100%涤纶'),
  ('JW{K}003', 'XV{K}003', '外销', '1', '张伟', '{T-60}', '{D-60}', '{D-5}', 'Kim Min', 'HM-5521',
   'HANMI TRADING CO.', 'C004', 'SHAOXING OMBRELIN IMP.&EXP. CO.,LTD.', 'No.88 Keqiao Road, Shaoxing, Zhejiang, China', '0575-84001234', '0575-84001235', 'sales@ombrelin.example',
   '3301040160000123456', 'BANK OF CHINA SHAOXING BRANCH', 'No.1 Renmin Road, Shaoxing', 'BKCHCNBJ92A',
   'NINGBO', 'BUSAN', 'FOB', 'MORE OR LESS 3% ALLOWED', 'T/T 30% DEPOSIT, BALANCE BEFORE SHIPMENT', 'WITHIN 30 DAYS AFTER RECEIPT OF DEPOSIT', '一次交清',
   'HANMI TRADING CO.', 'Jung-gu, Busan, Korea', 'SAME AS CONSIGNEE', '',
   '全棉斜纹', 'OB-1002', '21S*21S 108*58', '150CM', '220G/M2', '100%棉');

insert into JYOrderCon_Main (MainId, ConNo, MPRTType, status, Filler, FillTime, OrdDate, DlyDate, ConPerson1, KHConNo,
  CustomerNoName, CustomerNo, SYRName, SYRCode, SYRAddress, TelNo, BankNo, BankName, CTMAddress, CTMTelNo, CTMFaxNo, CTMBankNo, CTMBankName,
  PriceNote, Payment, DlyNote, ZhiLiangNote, ChuanYangNote, YSBiaoZhunNote, OtherNote, Note,
  MPRTCodeName, MPRTCode, MPRTSpec, MPRTMF, MPRTKZ, CPCFBi) values
  ('JN{K}001', 'XV{K}004', '内销', '0', '李明', '{T-34}', '{D-34}', '{D+15}', '刘经理', 'JH-0331',
   '上海锦华服饰有限公司', 'C005', '绍兴欧柏林纺织有限公司', 'SY{K}037', '浙江省绍兴市柯桥区笛扬路88号', '0575-84005678', '1202021109900012345', '中国工商银行绍兴柯桥支行',
   '上海市闵行区莘庄工业区88号', '021-55550501', '021-55550502', '6222021202000123456', '中国建设银行上海闵行支行',
   '含税价', '预付30%，余款发货前付清', '分批交货', '按国家标准GB/T 5326', '大货前寄船样确认', '按美标四分制检验', '未尽事宜双方协商解决', '',
   '涤棉平布', 'OB-2002', '45S*45S 110*76', '160CM', '150G/M2', '65%涤35%棉'),
  ('JN{K}002', 'XV{K}005', '内销', '0', '李明', '{T-30}', '{D-30}', '{D+18}', '陈主管', 'YG-2025-09',
   '宁波雅戈服装有限公司', 'C006', '绍兴欧柏林纺织有限公司', 'SY{K}037', '浙江省绍兴市柯桥区笛扬路88号', '0575-84005678', '1202021109900012345', '中国工商银行绍兴柯桥支行',
   '宁波市鄞州区首南路2号', '0574-55550601', '', '', '',
   '含税价', '月结30天', '一次交清', '按客户确认样', '', '按美标四分制检验', '', '',
   '全棉斜纹', 'OB-1002', '21S*21S 108*58', '150CM', '220G/M2', '100%棉'),
  ('JN{K}003', 'XV{K}006', '加工', '0', '赵磊', '{T-25}', '{D-25}', '{D+10}', '吴经理', 'HD-778',
   '苏州恒达家纺有限公司', 'C008', '绍兴欧柏林纺织有限公司', 'SY{K}037', '浙江省绍兴市柯桥区笛扬路88号', '0575-84005678', '1202021109900012345', '中国工商银行绍兴柯桥支行',
   '苏州市吴中区木渎镇', '0512-55550801', '', '', '',
   '加工费含税', '月结30天', '一次交清', '按客户确认样', '', '按美标四分制检验', '', '客供坯布加工',
   '人棉印花布', 'OB-3001', '30S*30S 68*68', '145CM', '120G/M2', '100%粘胶');

insert into JYOrderCon_Sub (SubId, MainId, XHNo, PRTCode, PRTCodeName, PRTspec, PRTColor, SOrdDefStr4, PRTHX, PRTMF, PRTKZ,
  PRTOrderQty, OrderUnit, PRTPrice, PriceUnit, KgQty, KgPrice, SOrdDefNote1) values
  ('JB{K}0001', 'JW{K}001', '1', 'OB-1001', '全棉府绸', '40S*40S 133*72', '漂白', 'WHITE', '', '145CM', '120G/M2', 5000, 'M', 1.85, 'USD', 0, 0, ''),
  ('JB{K}0002', 'JW{K}001', '2', 'OB-1001', '全棉府绸', '40S*40S 133*72', '藏青', 'NAVY', '', '145CM', '120G/M2', 3000, 'M', 1.95, 'USD', 0, 0, ''),
  ('JB{K}0003', 'JW{K}002', '1', 'OB-2001', '涤纶春亚纺', '75D*75D 150*90', '黑色', 'BLACK', '', '150CM', '150G/M2', 8000, 'M', 0.95, 'USD', 0, 0, ''),
  ('JB{K}0004', 'JW{K}002', '2', 'OB-2001', '涤纶春亚纺', '75D*75D 150*90', '宝蓝', 'ROYAL BLUE', '', '150CM', '150G/M2', 6000, 'M', 0.95, 'USD', 0, 0, ''),
  ('JB{K}0005', 'JW{K}003', '1', 'OB-1002', '全棉斜纹', '21S*21S 108*58', '卡其', 'KHAKI', '', '150CM', '220G/M2', 4000, 'M', 2.6, 'USD', 0, 0, '已完成'),
  ('JB{K}0006', 'JN{K}001', '1', 'OB-2002', '涤棉平布', '45S*45S 110*76', '米白', 'OFF WHITE', '', '160CM', '150G/M2', 10000, 'M', 8.5, 'RMB', 0, 0, ''),
  ('JB{K}0007', 'JN{K}001', '2', 'OB-2002', '涤棉平布', '45S*45S 110*76', '浅灰', 'LIGHT GREY', '', '160CM', '150G/M2', 6000, 'M', 8.5, 'RMB', 0, 0, ''),
  ('JB{K}0008', 'JN{K}002', '1', 'OB-1002', '全棉斜纹', '21S*21S 108*58', '藏青', 'NAVY', '', '150CM', '220G/M2', 5000, 'M', 16.8, 'RMB', 0, 0, ''),
  ('JB{K}0009', 'JN{K}003', '1', 'OB-3001', '人棉印花布', '30S*30S 68*68', '', '', 'HX-018', '145CM', '120G/M2', 5000, 'M', 4.2, 'RMB', 0, 0, '加工费');

insert into JYOrder_Main (MainId, OrderNo, ConNo, status, Filler, FillTime, EditCnt, CustomerNoName, CustomerNo, RanFactory,
  YCLFactory, PBFactory, HZLFactory, OrdDate, DLYDate, MPRTCode, MPRTCodeName, MPRTSpec, MPRTMF, MPRTKZ, MPRTCF, OrdDefStr1, OrdDefStr2,
  OrdPerson1, OrdPerson2, ordperson3, MPRTColorLaoDu1, MPRTColorLaoDu2, MPRTSL, MPRTDuiSeGY, MPRTJiBenNote, MPRTBZNote, MPRTTeBieNote,
  LBNameNote, MaiTouNote, MPRTKuanNO, SYRName, xsType, LBName, NLBName, PiZhong, XS, KouFenQty) values
  ('JM{K}001', 'M{K}001', 'XV{K}001', '1', '王建国', '{T-38}', 0, 'GLOBAL FABRICS INC.', 'C001', '棉厂',
   '', '吴江盛泽恒力织造厂', '', '{D-38}', '{D+20}', 'OB-1001', '全棉府绸', '40S*40S 133*72', '145CM', '120G/M2', '100%棉', '一等品', '绍兴欧柏林进出口有限公司',
   '陈晓燕', '王建国', '孙红', '4级', '3级', '±3%', 'D65', '色光以确认样为准', '卷装 每卷100码 外套塑料袋', '不可有色差',
   '品名 颜色 缸号 米数', '客户唛头', 'PO-GF-8812', '绍兴欧柏林进出口有限公司', '', '卷标签', '包标签', 0.3, 0, 20),
  ('JM{K}002', 'D{K}001', 'XV{K}002', '1', '王建国', '{T-35}', 1, 'EURO TEX GMBH', 'C002', '涤厂',
   '', '长兴宏达纺织有限公司', '', '{D-35}', '{D+25}', 'OB-2001', '涤纶春亚纺', '75D*75D 150*90', '150CM', '150G/M2', '100%涤纶', '一等品', '绍兴欧柏林进出口有限公司',
   '刘丽', '王建国', '钱芳', '4级', '3-4级', '±3%', 'TL84', '手感柔软', '卷装 每卷50米', '头尾不可有色花',
   '中英文标签', '中性唛头', 'ET-2025-117', '绍兴欧柏林进出口有限公司', '长度换算净重', '卷标签', '包标签', 0.25, 0.198, 20),
  ('JM{K}003', 'M{K}002', 'XV{K}004', '0', '李明', '{T-33}', 0, '上海锦华服饰有限公司', 'C005', '棉厂',
   '', '南通金鹰纺织', '', '{D-33}', '{D+15}', 'OB-2002', '涤棉平布', '45S*45S 110*76', '160CM', '150G/M2', '65%涤35%棉', '一等品', '绍兴欧柏林纺织有限公司',
   '周敏', '李明', '孙红', '3-4级', '2-3级', '±5%', 'D65', '色光以确认样为准', '卷装 每卷50米', '布面不可有折痕',
   '品名 颜色 缸号 米数', '中性唛头', 'JH-0331', '绍兴欧柏林纺织有限公司', '', '卷标签', '包标签', 0.3, 0, 20),
  ('JM{K}004', 'M{K}003', 'XV{K}005', '2', '李明', '{T-29}', 2, '宁波雅戈服装有限公司', 'C006', '棉厂',
   '', '吴江盛泽恒力织造厂', '嘉兴新凯后整理厂', '{D-29}', '{D+18}', 'OB-1002', '全棉斜纹', '21S*21S 108*58', '150CM', '220G/M2', '100%棉', '一等品', '绍兴欧柏林纺织有限公司',
   '陈晓燕', '李明', '钱芳', '4级', '3级', '±3%', 'D65', '', '打包 每包4卷', '',
   '', '', 'YG-2025-09', '绍兴欧柏林纺织有限公司', '', '卷标签', '包标签', 0.3, 0, 20),
  ('JM{K}005', 'D{K}002', '', '0', '赵磊', '{T-6}', 0, '广州红棉制衣厂', 'C007', '涤厂',
   '江阴华西纱线有限公司', '', '', '{D-6}', '{D+30}', 'OB-2001', '涤纶春亚纺', '75D*75D 150*90', '150CM', '150G/M2', '100%涤纶', '一等品', '绍兴欧柏林纺织有限公司',
   '刘丽', '赵磊', '', '3-4级', '3级', '±3%', 'D65', '', '卷装 每卷50米', '',
   '', '', '', '绍兴欧柏林纺织有限公司', '', '', '', 0, 0, 0);

insert into JYOrder_Sub (SubId, MainId, OrderNo, XHNo, PRTKuanNO, PRTColor, PRTHX, PRTOrderQty, OrderUnit, PRTPrice, PriceUnit,
  SOrddefstr1, SOrddefstr2, SOrddefstr4, SOrddefstr9, Sorddefstr10, SOrdDefNote1) values
  ('JS{K}0001', 'JM{K}001', 'M{K}001', '1', 'GF-ST01', '漂白', '', 5000, 'M', 1.85, 'USD', 'W-001', '已确认', 'WHITE', 'M', 'JB{K}0001', ''),
  ('JS{K}0002', 'JM{K}001', 'M{K}001', '2', 'GF-ST01', '藏青', '', 3000, 'M', 1.95, 'USD', 'N-019', '已确认', 'NAVY', 'M', 'JB{K}0002', ''),
  ('JS{K}0003', 'JM{K}002', 'D{K}001', '1', '', '黑色', '', 8000, 'M', 0.95, 'USD', 'B-101', '已确认', 'BLACK', 'Y', 'JB{K}0003', ''),
  ('JS{K}0004', 'JM{K}002', 'D{K}001', '2', '', '宝蓝', '', 6000, 'M', 0.95, 'USD', 'RB-07', '待确认', 'ROYAL BLUE', 'Y', 'JB{K}0004', ''),
  ('JS{K}0005', 'JM{K}003', 'M{K}002', '1', '', '米白', '', 10000, 'M', 8.5, 'RMB', 'OW-02', '已确认', 'OFF WHITE', 'M', 'JB{K}0006', ''),
  ('JS{K}0006', 'JM{K}003', 'M{K}002', '2', '', '浅灰', '', 6000, 'M', 8.5, 'RMB', 'LG-05', '已确认', 'LIGHT GREY', 'M', 'JB{K}0007', ''),
  ('JS{K}0007', 'JM{K}004', 'M{K}003', '1', 'YG-K09', '藏青', '', 5000, 'M', 16.8, 'RMB', 'N-019', '已确认', 'NAVY', 'M', 'JB{K}0008', ''),
  ('JS{K}0008', 'JM{K}005', 'D{K}002', '1', '', '酒红', '', 2000, 'M', 9.6, 'RMB', 'WR-03', '', 'WINE', 'M', '', '手工加单');

insert into JYOrderFY_Main (MainId, OrderNo, Status, Filler, Filltime, Chker, Chktime, Orddefdate1, OrdQty9, OrddefNote1,
  ConNo, OrdDate, DLYDate, CustomerNo, CustomerNoName, OrdDefStr1, OrdDefStr2, OrdDefStr3, OrdDefStr4, OrdDefStr5, OrdDefStr6, orddefstr7,
  MPRTCode, MPRTCodeName, MPRTKuanNO, MPRTMF, MPRTKZ, PBFactory, RanFactory, CPCFBi, MPRTSL, MPRTNiuDu, MPRTPH,
  MPRTColorLaoDu1, MPRTColorLaoDu2, MPRTColorLaoDu3, MPRTColorLaoDu4, MPRTDingPoLv,
  OrdQty1, OrdQty2, OrdQty3, OrdQty5, OrdQty6, OrdQty7, MPRTTeBieNote, Note, OrdFlag1) values
  ('FY{K}001', 'PA{YY}001GF', '0', '王建国', '{T-20}', null, null, null, null, null,
   'XV{K}001', '{D-20}', '{D-5}', 'GF', 'GLOBAL FABRICS INC.', 'A', '生产一组', '2025春夏', '不磨毛', 'AATCC', 'USD', '',
   'OB-1001', '全棉府绸', 'PO-GF-8812', '145CM', '120G/M2', '吴江盛泽恒力织造厂', '绍兴华丰印染有限公司', '100%棉', '±3%', '≤5%', '4.0-7.5',
   '4级', '3级', '4级', '4级', '≥250N',
   150, 4, 0, 200, 80, 0, '颜色以客户色卡为准', '', 1),
  ('FY{K}002', 'PB{YY}001JH', '1', '李明', '{T-18}', '郑会计', '{T-4}', '{D-4}', 1860, '银行转账',
   'XV{K}004', '{D-18}', '{D-8}', 'JH', '上海锦华服饰有限公司', 'B', '生产二组', '2025秋冬', '磨毛', 'GB', 'RMB', '',
   'OB-2002', '涤棉平布', 'JH-0331', '160CM', '150G/M2', '南通金鹰纺织', '绍兴华丰印染有限公司', '65%涤35%棉', '±5%', '≤5%', '5.5-7.5',
   '3-4级', '2-3级', '4级', '3-4级', '≥300N',
   120, 3, 500, 300, 60, 0, '', '', 1),
  ('FY{K}003', 'PA{YY}002ET', '0', '王建国', '{T-9}', null, null, null, null, null,
   '', '{D-9}', '{D+6}', 'ET', 'EURO TEX GMBH', 'A', '生产一组', '2025秋冬', '不磨毛', 'ISO', 'EUR', '免费',
   'OB-2001', '涤纶春亚纺', '', '150CM', '150G/M2', '长兴宏达纺织有限公司', '杭州永盛染整厂', '100%涤纶', '±3%', '≤3%', '4.0-7.5',
   '4级', '3-4级', '4级', '4级', '≥250N',
   0, 0, 0, 0, 45, 0, '免费打样', '', 0);

insert into JYOrderFY_Sub (SubId, MainId, XHNo, SOrddefstr1, PRTColor, SOrddefstr4, PRTHX, PRTOrderQty, OrderUnit, PRTPrice,
  SOrdQty1, SOrdQty2, SOrddefstr3, SOrddefstr5, SOrdDefNote1) values
  ('FY{K}0004', 'FY{K}001', '1', 'GF-ST01', '漂白', 'WHITE', '', 30, 'M', 1.85, 28, 2, 'HF-01', '', ''),
  ('FY{K}0005', 'FY{K}001', '2', 'GF-ST01', '藏青', 'NAVY', '', 30, 'M', 1.95, 30, 2, 'HF-02', '', ''),
  ('FY{K}0006', 'FY{K}002', '1', '', '米白', 'OFF WHITE', '', 50, 'M', 8.5, 50, 3, '', '', ''),
  ('FY{K}0007', 'FY{K}002', '2', '', '浅灰', 'LIGHT GREY', '', 50, 'M', 8.5, 48, 3, '', '', ''),
  ('FY{K}0008', 'FY{K}003', '1', '', '黑色', 'BLACK', '', 20, 'M', 0.95, 0, 0, '', '', '');

insert into SY_SysLog (operor, opertime, Model, acction, opevent, result) values
  ('张伟', '{T-5}', '外销合同', '外销合同审核', '合同号：XV{K}003', '成功'),
  ('李明', '{T-2}', '生产指示单', '订单完成', '指示单号：M{K}003', '成功'),
  ('王建国', '{T-1}', '出运计划', '出运单审核', '指出运单：M{K}001', '成功');

-- Sample numbers continue per business group and year.
insert into SY_MaxBH (Prefix, BHDate, MaxNo) values ('A{YY}', '', 2), ('B{YY}', '', 1);

-- A recent export contract not yet made into production orders.
insert into JYOrderCon_Main (MainId, ConNo, MPRTType, status, Filler, FillTime, OrdDate, DlyDate, ConPerson1, KHConNo,
  CustomerNoName, CustomerNo, SYRName, SYRAddress, TelNo, FaxNo, EmailNo, BankNo, BankName, BankAddress, BankSelfFastNo,
  FromPlace, ToPlace, PriceNote, QtyNote, Payment, ShippMent, DlyNote, ConPerson2, conDefstr2, ConPerson3, conDefstr6,
  MPRTCodeName, MPRTCode, MPRTSpec, MPRTMF, MPRTKZ, CPCFBi) values
  ('JW{K}004', 'XV{K}007', '外销', '0', '王建国', '{T-12}', '{D-12}', '{D+40}', 'John Smith', 'PO-GF-8840',
   'GLOBAL FABRICS INC.', 'C001', 'SHAOXING OMBRELIN IMP.&EXP. CO.,LTD.', 'No.88 Keqiao Road, Shaoxing, Zhejiang, China', '0575-84001234', '0575-84001235', 'sales@ombrelin.example',
   '3301040160000123456', 'BANK OF CHINA SHAOXING BRANCH', 'No.1 Renmin Road, Shaoxing', 'BKCHCNBJ92A',
   'NINGBO', 'LOS ANGELES', 'FOB', 'MORE OR LESS 3% ALLOWED', 'T/T 30% DEPOSIT, BALANCE BEFORE SHIPMENT', 'WITHIN 30 DAYS AFTER RECEIPT OF DEPOSIT', '一次交清',
   'GLOBAL FABRICS INC.', '1200 S Main St, Los Angeles, CA, USA', 'SAME AS CONSIGNEE', '',
   '全棉府绸', 'OB-1001', '40S*40S 133*72', '145CM', '120G/M2', '100%棉');
insert into JYOrderCon_Sub (SubId, MainId, XHNo, PRTCode, PRTCodeName, PRTspec, PRTColor, SOrdDefStr4, PRTHX, PRTMF, PRTKZ,
  PRTOrderQty, OrderUnit, PRTPrice, PriceUnit, KgQty, KgPrice, SOrdDefNote1) values
  ('JB{K}0010', 'JW{K}004', '1', 'OB-1001', 'COTTON POPLIN', '40S*40S 133*72', '浅蓝', 'LIGHT BLUE', '', '145CM', '120G/M2', 6000, 'M', 1.85, 'USD', 0, 0, ''),
  ('JB{K}0011', 'JW{K}004', '2', 'OB-1001', 'COTTON POPLIN', '40S*40S 133*72', '米白', 'OFF WHITE', '', '145CM', '120G/M2', 4500, 'M', 1.8, 'USD', 0, 0, '');
