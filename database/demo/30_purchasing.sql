-- Demo data: greige and processing contracts, arrivals, greige at dye houses, issues to
-- production order lines, yarn contracts and the payables they posted.

insert into Contract_Main (MainId, HTType, ConNo, OrderNo, QDTime, DeliveryDate, CompanyName, QDPalce, JHPlace,
  ConTK1, ConTk2, ConTK3, ConTK4, ConTK5, ConTk6, ConTk7, FactoryNoName, Filler, FillTime) values
  ('PM{K}01', '采购合同', 'M{K}001', 'M{K}001', '{D-37}', '{D-28}', '绍兴欧柏林纺织有限公司', '绍兴柯桥', '需方指定染厂',
   '按国家标准执行，织造无明显疵点', '供方送货，运费供方承担', '卷装，外包塑料袋', '月结60天，凭增值税发票付款', '到货7天内提出异议', '本合同传真件有效', '', '吴江盛泽恒力织造厂', '周敏', '{T-37}'),
  ('PM{K}02', '采购合同', 'D{K}001', 'D{K}001', '{D-34}', '{D-27}', '绍兴欧柏林纺织有限公司', '绍兴柯桥', '需方指定染厂',
   '按国家标准执行，织造无明显疵点', '供方送货，运费供方承担', '卷装，外包塑料袋', '月结60天，凭增值税发票付款', '到货7天内提出异议', '本合同传真件有效', '', '长兴宏达纺织有限公司', '周敏', '{T-34}'),
  ('PM{K}03', '采购合同', 'M{K}002', 'M{K}002', '{D-32}', '{D-20}', '绍兴欧柏林纺织有限公司', '绍兴柯桥', '需方指定染厂',
   '按国家标准执行，织造无明显疵点', '供方送货，运费供方承担', '卷装，外包塑料袋', '月结60天，凭增值税发票付款', '到货7天内提出异议', '本合同传真件有效', '分两批交货', '南通金鹰纺织', '周敏', '{T-32}'),
  ('JG{K}01', '加工合同', 'M{K}001', 'M{K}001', '{D-15}', '{D-2}', '绍兴欧柏林纺织有限公司', '绍兴柯桥', '柯桥仓库',
   '', '', '卷装，外包塑料袋', '月结60天，凭增值税发票付款', '按来样加工', '', '', '嘉兴新凯后整理厂', '周敏', '{T-15}');

insert into Contract_Sub (SubId, MainId, C_Code, C_CodeName, C_Spec, C_Color, MFQty, KZQty, Qty1, Qty2, C_Qty, C_Unit, MQty,
  MainUnit, Price, PriceUnit, JGMoney, Sdefstr1, Sdefstr2, Sdefstr3, Sdefstr4, Sdefstr6, C_Note, C_status) values
  ('PS{K}001', 'PM{K}01', 'SY{K}156', '全棉府绸坯', '40S*40S 133*72', '', 150, 115, 100, 3, 8600, 'M', 8600,
   '', 6.2, 'RMB', 0, '8000', '绍兴华丰印染有限公司', '退浆-丝光-染色', '0.9', 'HL-01', '', '0'),
  ('PS{K}002', 'PM{K}02', 'SY{K}157', '涤纶春亚纺坯', '75D*75D 150*90', '', 155, 145, 150, 3, 14800, 'M', 14800,
   '', 3.1, 'RMB', 0, '14000', '杭州永盛染整厂', '染色-定型', '0.75', 'HD-07', '', '0'),
  ('PS{K}003', 'PM{K}03', 'SY{K}158', '涤棉平布坯', '45S*45S 110*76', '', 160, 150, 50, 5, 2500, 'Kg', 10416.67,
   '', 28, 'RMB', 0, '16000', '绍兴华丰印染有限公司', '染色-定型', '0.9', 'JY-12', '按公斤结算', '0'),
  ('HT{K}001', 'JG{K}01', 'SY{K}156', '全棉府绸', '40S*40S 133*72', '藏青', 145, 120, 0, 3000, 3000, 'M', null,
   'M', 0.8, 'RMB', 2400, 'N-019', '', '', '', '', '预缩整理', '0');

insert into Contract_Sub_Mx (MxId, SubId, ComeDate, RKPlace, RKPLCode, Qty1, MxQty, MXUnit, MxMQty, MxNote, Filler, FillTime) values
  ('MX{K}0001', 'PS{K}001', '{D-28}', '绍兴华丰印染有限公司', '绍兴华丰印染有限公司', 60, 5200, 'M', 5200, '第一批', '周敏', '{T-28}'),
  ('MX{K}0002', 'PS{K}001', '{D-25}', '绍兴华丰印染有限公司', '绍兴华丰印染有限公司', 40, 3400, 'M', 3400, '第二批', '周敏', '{T-25}'),
  ('MX{K}0003', 'PS{K}002', '{D-27}', '杭州永盛染整厂', '杭州永盛染整厂', 150, 14800, 'M', 14800, '', '周敏', '{T-27}'),
  ('MX{K}0004', 'PS{K}003', '{D-20}', '绍兴华丰印染有限公司', '绍兴华丰印染有限公司', 50, 2500, 'Kg', 10416.67, '', '周敏', '{T-20}');

insert into Contract_Cloth_DH (DHId, MainId, SubId, FirstNo, FirstName, DHType, DHUnit, PBName, PBSpec, PBMF, PBKZ,
  DHQty, DHMQty, DHPS, TPQtyHZ, TPMQtyHZ, TPPSHZ, Filler, FillTime) values
  ('DH{K}0001', 'PM{K}01', 'PS{K}001', '绍兴华丰印染有限公司', '绍兴华丰印染有限公司', '', 'M', '全棉府绸坯', '40S*40S 133*72', 150, 115,
   8600, 8600, 100, 8200, 8200, 95, '周敏', '{T-28}'),
  ('DH{K}0002', 'PM{K}02', 'PS{K}002', '杭州永盛染整厂', '杭州永盛染整厂', '', 'M', '涤纶春亚纺坯', '75D*75D 150*90', 155, 145,
   14800, 14800, 150, 14500, 14500, 147, '周敏', '{T-27}'),
  ('DH{K}0003', 'PM{K}03', 'PS{K}003', '绍兴华丰印染有限公司', '绍兴华丰印染有限公司', '', 'Kg', '涤棉平布坯', '45S*45S 110*76', 160, 150,
   2500, 10416.67, 50, 0, 0, 0, '周敏', '{T-20}');

insert into Contract_Cloth_LL (LLID, DHID, DHIDHelp, OrdSubId, SXDHID, SXMainID, FirstNo, FirstName, TPUnit, LLIdx,
  TPPS, TPQty, TPMQty, BCPQty, BCPMQty, HCPS, HCQty, HCMQty, HXPS, HXQty, HXUnit, JXJGFlag) values
  ('LL{K}0001', 'DH{K}0001', '', 'JS{K}0001', '', '', '绍兴华丰印染有限公司', '绍兴华丰印染有限公司', 'M', 1, 60, 5200, 5200, 0, 0, 58, 5050, 0, 1, 50, 'M', 0),
  ('LL{K}0002', 'DH{K}0001', '', 'JS{K}0002', '', '', '绍兴华丰印染有限公司', '绍兴华丰印染有限公司', 'M', 2, 35, 3000, 3000, 0, 0, 34, 2900, 0, 0, 0, 'M', 0),
  ('LL{K}0003', 'DH{K}0002', '', 'JS{K}0003', '', '', '杭州永盛染整厂', '杭州永盛染整厂', 'M', 1, 85, 8400, 8400, 0, 0, 42, 4100, 0, 0, 0, 'M', 0),
  ('LL{K}0004', 'DH{K}0002', '', 'JS{K}0004', '', '', '杭州永盛染整厂', '杭州永盛染整厂', 'M', 2, 62, 6100, 6100, 0, 0, 0, 0, 0, 0, 0, 'M', 0);

insert into Contract_Cloth_LLMx (MXId, DHId, MainId, SubId, OrdSubId, TPDate, TPPerson, TPNote, TPUnit, TPQty, TPPS,
  Qty1, Qty2, Qty3, JGPrice, GangFee, TPMQty, MQty2, TPYZQty, ToNo, ToName, HJGType, Filler, FillTime) values
  ('MX{K}0005', 'DH{K}0001', 'PM{K}01', 'PS{K}001', 'JS{K}0001', '{D-24}', '周敏', '', 'M', 5200, 60, 0, 5050, 2.88, 0.9, 0, 5200, 5050, 5200, '', '', '', '周敏', '{T-24}'),
  ('MX{K}0006', 'DH{K}0001', 'PM{K}01', 'PS{K}001', 'JS{K}0002', '{D-24}', '周敏', '', 'M', 3000, 35, 0, 2900, 3.33, 0.9, 0, 3000, 2900, 3000, '', '', '', '周敏', '{T-24}'),
  ('MX{K}0007', 'DH{K}0002', 'PM{K}02', 'PS{K}002', 'JS{K}0003', '{D-22}', '周敏', '', 'M', 8400, 85, 0, 0, 0, 0.75, 0, 8400, 0, 8400, '', '', '', '周敏', '{T-22}'),
  ('MX{K}0008', 'DH{K}0002', 'PM{K}02', 'PS{K}002', 'JS{K}0004', '{D-22}', '周敏', '', 'M', 6100, 62, 0, 0, 0, 0.75, 0, 6100, 0, 6100, '', '', '', '周敏', '{T-22}');

insert into Contract_Cloth_BefChkHX (HXID, LLID, HXDate, HXPS, HXQty, HXUnit, HXNote, Filler, FillTime) values
  ('HX{K}001', 'LL{K}0001', '{D-14}', 1, 50, 'M', '检前回修', '周敏', '{T-14}');

insert into ContractSX_Main (MainId, ConNo, DeliveryDate, QDTime, CompanyName, QDPalce, JHPlace, ConTK1, ConTK2, ConTK3,
  ConTK4, ConTK5, ConTK6, FactoryNoName, Filler, FillTime) values
  ('SM{K}01', 'D{K}002', '{D-3}', '{D-10}', '绍兴欧柏林纺织有限公司', '绍兴柯桥', '杭州永盛染整厂',
   '按国家标准执行', '供方送货，运费供方承担', '纸箱包装', '月结60天，凭增值税发票付款', '到货7天内提出异议', '', '江阴华西纱线有限公司', '周敏', '{T-10}');

insert into ContractSX_Sub (SubId, MainId, C_Code, C_CodeName, C_Spec, Price, PriceUnit, Qty1, C_Qty, C_Unit, C_Note, MFQty, KZQty) values
  ('SS{K}001', 'SM{K}01', 'SY{K}162', '涤纶长丝75D', '75D/72F', 12.5, 'RMB', 60, 1500, 'Kg', '', 150, 150);

insert into ContractSX_Sub_Mx (MxId, SubId, DHType, ComeDate, RKPlace, RKPLCode, MxQty, MXUnit, MxNote, QJGDHID, MxPrice, Filler, FillTime) values
  ('QM{K}0001', 'SS{K}001', '前加工', '{D-4}', '杭州永盛染整厂', '杭州永盛染整厂', 1500, 'Kg', '', '', 0, '周敏', '{T-4}');

insert into ContractSX_Cloth_DH (DHId, MainId, SubId, FirstNo, FirstName, DHType, DHUnit, DHQty, TPQtyHZ, Filler, FillTime) values
  ('QD{K}0001', 'SM{K}01', 'SS{K}001', '杭州永盛染整厂', '杭州永盛染整厂', '前加工', 'Kg', 1500, 0, '周敏', '{T-4}');

insert into ContractHZ_Main (MainId, ConNo, ConType, FactoryNoName, QDTime, Filler, FillTime) values
  ('HZ{K}01', 'D{K}002', '纱线前加工', '杭州永盛染整厂', '{D-9}', '周敏', '{T-9}'),
  ('HZ{K}02', 'M{K}001', '后整理加工', '嘉兴新凯后整理厂', '{D-15}', '周敏', '{T-15}');

insert into ContractHZ_Sub (SubId, MainId, C_CodeName, C_Spec, C_Qty, C_Unit, Price, PriceUnit) values
  ('HZ{K}001', 'HZ{K}01', '涤纶长丝75D', '75D/72F', 1500, 'Kg', 3.5, 'RMB'),
  ('HZ{K}002', 'HZ{K}02', '全棉府绸', '40S*40S 133*72', 3000, 'M', 0.8, 'RMB');

-- Ledger: accounts with their totals kept equal to the sums of their entries.
insert into YF_Money_KC (CRID, FactoryName, ZdyStr1, KCMoney, KCBBMoney) values
  (1, '吴江盛泽恒力织造厂', '应付付', 53320, 53320),
  (2, '长兴宏达纺织有限公司', '应付付', 45880, 45880),
  (3, '南通金鹰纺织', '应付付', 70000, 70000),
  (4, 'GLOBAL FABRICS INC.', '应收收', 9535, 9535),
  (5, '江阴华西纱线有限公司', '应付付', 18750, 18750),
  (6, '绍兴华丰印染有限公司', '应付付', 7155, 7155),
  (7, '杭州永盛染整厂', '应付付', 3075, 3075);
update YF_Money_CRID set CRID = 7;

insert into YF_Money_CR (YFID, YFTypeId, CRID, MainId, SubId, FactoryName, CRType, CRFlag, QtyFlag, CRTime, Qty, PS, QtyUnit,
  Price, Money, BBMoney, HuiLv, BZType, ComTaiTou, YFType, YFName, YFDefFlag1, Filler, FillTime) values
  ('PF{K}001', 'MX{K}0001', 1, 'JM{K}001', '', '吴江盛泽恒力织造厂', '应付款登记', '应付付', 1, '{D-28}', 5200, 60, 'M', 6.2, 32240, 32240, 1, '￥', '', '自动生成', '坯布费用', 0, '周敏', '{T-28}'),
  ('PF{K}002', 'MX{K}0002', 1, 'JM{K}001', '', '吴江盛泽恒力织造厂', '应付款登记', '应付付', 1, '{D-25}', 3400, 40, 'M', 6.2, 21080, 21080, 1, '￥', '', '自动生成', '坯布费用', 0, '周敏', '{T-25}'),
  ('PF{K}003', 'MX{K}0003', 2, 'JM{K}002', '', '长兴宏达纺织有限公司', '应付款登记', '应付付', 1, '{D-27}', 14800, 150, 'M', 3.1, 45880, 45880, 1, '￥', '', '自动生成', '坯布费用', 0, '周敏', '{T-27}'),
  ('PF{K}004', 'MX{K}0004', 3, 'JM{K}003', '', '南通金鹰纺织', '应付款登记', '应付付', 1, '{D-20}', 2500, 50, 'Kg', 28, 70000, 70000, 1, '￥', '', '自动生成', '坯布费用', 0, '周敏', '{T-20}'),
  ('PF{K}005', 'QM{K}0001', 5, 'JM{K}005', '', '江阴华西纱线有限公司', '应付款登记', '应付付', 1, '{D-4}', 1500, 0, 'Kg', 12.5, 18750, 18750, 1, '￥', '', '自动生成', '纱线费用', 0, '周敏', '{T-4}');
