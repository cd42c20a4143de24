-- Demo data: yarn bought this week for two production orders, its arrival at a dye house,
-- yarn sent on from pre-processing to a weaving mill, and greige woven from it, with the
-- payables they posted. One entered contract (M..003) has two suppliers, so two heads.

insert into ContractSX_Main (MainId, ConNo, DeliveryDate, QDTime, CompanyName, QDPalce, JHPlace, ConTK1, ConTK2, ConTK3,
  ConTK4, ConTK5, ConTK6, FactoryNoName, Filler, FillTime) values
  ('SM{K}02', 'M{K}003', '{D+8}', '{D-2}', '绍兴欧柏林纺织有限公司', '绍兴柯桥', '绍兴华丰印染有限公司',
   '按国家标准执行', '供方送货，运费供方承担', '纸箱包装', '月结60天，凭增值税发票付款', '到货7天内提出异议', '', '江阴华西纱线有限公司', '周敏', '{T-2}'),
  ('SM{K}03', 'M{K}003', '{D+8}', '{D-2}', '绍兴欧柏林纺织有限公司', '绍兴柯桥', '绍兴华丰印染有限公司',
   '按国家标准执行', '供方送货，运费供方承担', '纸箱包装', '月结60天，凭增值税发票付款', '到货7天内提出异议', '', '无锡一棉纺织集团', '周敏', '{T-2}'),
  ('SM{K}04', 'D{K}002', '{D+10}', '{D-1}', '绍兴欧柏林纺织有限公司', '绍兴柯桥', '杭州永盛染整厂',
   '按国家标准执行', '需方自提', '纸箱包装', '货到付款', '到货3天内提出异议', '分两批交货', '江阴华西纱线有限公司', '周敏', '{T-1}');

insert into ContractSX_Sub (SubId, MainId, C_Code, C_CodeName, C_Spec, Price, PriceUnit, Qty1, C_Qty, C_Unit, C_Note, MFQty, KZQty) values
  ('SS{K}002', 'SM{K}02', 'SY{K}161', '全棉精梳纱40S', '40S/1 紧密纺', 26, 'RMB', 0, 2000, 'Kg', '', 0, 0),
  ('SS{K}003', 'SM{K}03', 'SY{K}163', '涤棉纱45S', '45S T65/C35', 22, 'RMB', 0, 800, 'Kg', '补纱', 0, 0),
  ('SS{K}004', 'SM{K}04', 'SY{K}162', '涤纶长丝75D', '75D/72F 半光', 12.8, 'RMB', 0, 900, 'Kg', '', 0, 0);

-- Arrived at the dye house for pre-processing.
insert into ContractSX_Sub_Mx (MxId, SubId, DHType, ComeDate, RKPlace, RKPLCode, MxQty, MXUnit, MxNote, QJGDHID, MxPrice, Filler, FillTime) values
  ('QM{K}0002', 'SS{K}002', '前加工', '{D-1}', '绍兴华丰印染有限公司', '绍兴华丰印染有限公司', 1200, 'Kg', '第一批', '', 0, '周敏', '{T-1}'),
  ('QM{K}0003', 'SS{K}002', '前加工', '{D-0}', '绍兴华丰印染有限公司', '绍兴华丰印染有限公司', 500, 'Kg', '第二批', '', 0, '周敏', '{T-0}');

-- Sent on from the pre-processing dye house to a weaving mill.
insert into ContractSX_Sub_Mx (MxId, SubId, DHType, ComeDate, RKPlace, RKPLCode, MxQty, MXUnit, MxNote, QJGDHID, MxPrice, Filler, FillTime) values
  ('MX{K}1001', 'SS{K}001', '前到后', '{D-3}', '吴江盛泽恒力织造厂', '吴江盛泽恒力织造厂', 600, 'Kg', '染色后送织', 'QD{K}0001', 3.5, '周敏', '{T-3}'),
  ('MX{K}1003', 'SS{K}002', '前到后', '{D-0}', '长兴宏达纺织有限公司', '长兴宏达纺织有限公司', 300, 'Kg', '', 'QD{K}0002', 3.2, '周敏', '{T-0}');

insert into ContractSX_Cloth_DH (DHId, MainId, SubId, FirstNo, FirstName, DHType, DHUnit, DHQty, TPQtyHZ, Filler, FillTime) values
  ('QD{K}0002', 'SM{K}02', 'SS{K}002', '绍兴华丰印染有限公司', '绍兴华丰印染有限公司', '前加工', 'Kg', 1700, 300, '周敏', '{T-1}'),
  ('SD{K}0003', 'SM{K}02', 'SS{K}002', '长兴宏达纺织有限公司', '长兴宏达纺织有限公司', '前到后', 'Kg', 300, 0, '周敏', '{T-0}'),
  ('SD{K}0001', 'SM{K}01', 'SS{K}001', '吴江盛泽恒力织造厂', '吴江盛泽恒力织造厂', '前到后', 'Kg', 600, 400, '周敏', '{T-3}');
update ContractSX_Cloth_DH set TPQtyHZ = 600 where DHId = 'QD{K}0001';

-- Woven at the mill and delivered to the dye house as greige.
insert into ContractSX_Cloth_LLMx (MXId, MainId, SubId, DHId, TPDate, TPNote, TPUnit, PBName, PBSpec, PBMF, PBKZ, ToName,
  SXPS, SXQty, SXUnit, SXMQty, ZSXS, TPQty, TPYZQty, JGPrice, Filler, FillTime) values
  ('MX{K}1002', 'SM{K}01', 'SS{K}001', 'SD{K}0001', '{D-2}', '', 'Kg', '涤纶春亚纺坯', '75D*75D 150*90', 150, 145, '杭州永盛染整厂',
   20, 2000, 'M', 2000, 0.2, 400, 400, 1.8, '周敏', '{T-2}');

insert into Contract_Cloth_DH (DHId, MainId, SubId, FirstNo, FirstName, DHType, DHUnit, PBName, PBSpec, PBMF, PBKZ,
  DHQty, DHMQty, DHPS, TPQtyHZ, TPMQtyHZ, TPPSHZ, SXMainId, SXDHID, SXTPQty, Filler, FillTime) values
  ('SD{K}0002', 'SM{K}01', 'SS{K}001', '杭州永盛染整厂', '杭州永盛染整厂', '纱线加工', 'M', '涤纶春亚纺坯', '75D*75D 150*90', 150, 145,
   2000, 2000, 20, 0, 0, 0, 'SM{K}01', 'SD{K}0001', 400, '周敏', '{T-2}');

insert into YF_Money_CR (YFID, YFTypeId, CRID, MainId, SubId, FactoryName, CRType, CRFlag, QtyFlag, CRTime, Qty, PS, QtyUnit,
  Price, Money, BBMoney, HuiLv, BZType, ComTaiTou, YFType, YFName, YFDefFlag1, Filler, FillTime) values
  ('PF{K}006', 'QM{K}0002', 5, 'JM{K}004', '', '江阴华西纱线有限公司', '应付款登记', '应付付', 1, '{D-1}', 1200, 0, 'Kg', 26, 31200, 31200, 1, '￥', '', '自动生成', '纱线费用', 0, '周敏', '{T-1}'),
  ('PF{K}007', 'QM{K}0003', 5, 'JM{K}004', '', '江阴华西纱线有限公司', '应付款登记', '应付付', 1, '{D-0}', 500, 0, 'Kg', 26, 13000, 13000, 1, '￥', '', '自动生成', '纱线费用', 0, '周敏', '{T-0}'),
  ('SQ{K}001', 'MX{K}1001', 7, 'JM{K}005', '', '杭州永盛染整厂', '应付款登记', '应付付', 1, '{D-3}', 600, 0, 'Kg', 3.5, 2100, 2100, 1, '￥', '', '自动生成', '染纱费', 0, '周敏', '{T-3}'),
  ('SQ{K}002', 'MX{K}1003', 6, 'JM{K}004', '', '绍兴华丰印染有限公司', '应付款登记', '应付付', 1, '{D-0}', 300, 0, 'Kg', 3.2, 960, 960, 1, '￥', '', '自动生成', '染纱费', 0, '周敏', '{T-0}'),
  ('PJ{K}001', 'SD{K}0001', 1, 'JM{K}005', '', '吴江盛泽恒力织造厂', '应付款登记', '应付付', 1, '{D-2}', 400, 0, 'Kg', 1.8, 720, 720, 1, '￥', '', '自动生成', '纱线后加工费', 0, '周敏', '{T-2}');

-- The accounts take these entries on top of what they hold (later files add theirs).
update YF_Money_KC set
  KCMoney = KCMoney + (select coalesce(sum(A.Money*A.QtyFlag), 0) from YF_Money_CR A where A.CRID = YF_Money_KC.CRID
    and A.YFID in ('PF{K}006', 'PF{K}007', 'SQ{K}001', 'SQ{K}002', 'PJ{K}001')),
  KCBBMoney = KCBBMoney + (select coalesce(sum(A.BBMoney*A.QtyFlag), 0) from YF_Money_CR A where A.CRID = YF_Money_KC.CRID
    and A.YFID in ('PF{K}006', 'PF{K}007', 'SQ{K}001', 'SQ{K}002', 'PJ{K}001'));
