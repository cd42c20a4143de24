-- Demo data: this week's greige movements. Two deliveries of the polyester line to its dye
-- house and one of the cotton line; part of the polyester greige issued to its production
-- order, and part of that sent on to finishing. Every total equals the sum of its rows.

insert into Contract_Sub_Mx (MxId, SubId, ComeDate, RKPlace, RKPLCode, Qty1, MxQty, MXUnit, MxMQty, MxNote, Filler, FillTime) values
  ('MX{K}0011', 'PS{K}004', '{D-4}', '杭州永盛染整厂', '杭州永盛染整厂', 60, 6000, 'M', 6000, '第一批', '周敏', '{T-4}'),
  ('MX{K}0012', 'PS{K}004', '{D-2}', '杭州永盛染整厂', '杭州永盛染整厂', 40, 4000, 'M', 4000, '第二批', '周敏', '{T-2}'),
  ('MX{K}0013', 'PS{K}006', '{D-1}', '绍兴华丰印染有限公司', '绍兴华丰印染有限公司', 30, 900, 'Kg', 5000, '', '周敏', '{T-1}');

insert into Contract_Cloth_DH (DHId, MainId, SubId, FirstNo, FirstName, DHType, DHUnit, PBName, PBSpec, PBMF, PBKZ,
  DHQty, DHMQty, DHPS, TPQtyHZ, TPMQtyHZ, TPPSHZ, Filler, FillTime) values
  ('DH{K}0011', 'PM{K}04', 'PS{K}004', '杭州永盛染整厂', '杭州永盛染整厂', '', 'M', '涤纶春亚纺坯', '75D*75D 150*90', 155, 145,
   10000, 10000, 100, 2500, 2500, 25, '周敏', '{T-4}'),
  ('DH{K}0012', 'PM{K}06', 'PS{K}006', '绍兴华丰印染有限公司', '绍兴华丰印染有限公司', '', 'Kg', '全棉府绸坯', '40S*40S 133*72', 150, 120,
   900, 5000, 30, 0, 0, 0, '周敏', '{T-1}');

insert into Contract_Cloth_LLMx (MXId, DHId, MainId, SubId, OrdSubId, TPDate, TPPerson, TPNote, TPUnit, TPQty, TPPS,
  Qty1, Qty2, Qty3, JGPrice, GangFee, TPMQty, MQty2, TPYZQty, YZQty2, ToNo, ToName, HJGType, RCGangNO, BCgangNO, HCFlag,
  Filler, FillTime) values
  ('MX{K}0014', 'DH{K}0011', 'PM{K}04', 'PS{K}004', 'JS{K}0008', '{D-2}', '周敏', '', 'M', 2500, 25,
   0, 2400, 4, 0, 0, 2500, 2400, 2500, 2400, '', '', '', '', '', 0, '周敏', '{T-2}'),
  ('MX{K}0015', 'LL{K}0011', 'PM{K}04', 'PS{K}004', 'JS{K}0008', '{D-1}', '周敏', '先做定型', 'M', 1000, 10,
   0, 1000, 0, 0.8, 0, 1000, 1000, null, null, '嘉兴新凯后整理厂', '嘉兴新凯后整理厂', '', 'R-0312', 'B-1208', 0, '周敏', '{T-1}');

insert into Contract_Cloth_LL (LLID, DHID, DHIDHelp, OrdSubId, SXDHID, SXMainID, FirstNo, FirstName, TPUnit, LLIdx,
  TPPS, TPQty, TPMQty, BCPQty, BCPMQty, HCPS, HCQty, HCMQty, JXJGFlag, ToNo, ToName, HJGType, RCGangNO, BCgangNO) values
  ('LL{K}0011', 'DH{K}0011', '', 'JS{K}0008', '', '', '杭州永盛染整厂', '杭州永盛染整厂', 'M', 1,
   25, 2500, 2500, 2400, 2400, 10, 1000, 1000, 1, '嘉兴新凯后整理厂', '嘉兴新凯后整理厂', '', '', ''),
  ('HL{K}11', 'DH{K}0011', 'LL{K}0011', 'JS{K}0008', '', '', '嘉兴新凯后整理厂', '嘉兴新凯后整理厂', 'M', 2,
   10, 1000, 1000, 1000, 1000, 0, 0, 0, 0, '', '', '', 'R-0312', 'B-1208');

insert into YF_Money_CR (YFID, YFTypeId, CRID, MainId, SubId, FactoryName, CRType, CRFlag, QtyFlag, CRTime, Qty, PS, QtyUnit,
  Price, Money, BBMoney, HuiLv, BZType, ComTaiTou, YFType, YFName, YFDefFlag1, Filler, FillTime) values
  ('PF{K}011', 'MX{K}0011', 2, 'JM{K}005', '', '长兴宏达纺织有限公司', '应付款登记', '应付付', 1, '{D-4}', 6000, 60, 'M', 3.15, 18900, 18900, 1, '￥', '', '自动生成', '坯布费用', 0, '周敏', '{T-4}'),
  ('PF{K}012', 'MX{K}0012', 2, 'JM{K}005', '', '长兴宏达纺织有限公司', '应付款登记', '应付付', 1, '{D-2}', 4000, 40, 'M', 3.15, 12600, 12600, 1, '￥', '', '自动生成', '坯布费用', 0, '周敏', '{T-2}'),
  ('PF{K}013', 'MX{K}0013', 3, 'JM{K}004', '', '南通金鹰纺织', '应付款登记', '应付付', 1, '{D-1}', 900, 30, 'Kg', 26.5, 23850, 23850, 1, '￥', '', '自动生成', '坯布费用', 0, '周敏', '{T-1}'),
  ('RF{K}011', 'MX{K}0015', 7, 'JM{K}005', '', '杭州永盛染整厂', '应付款登记', '应付付', 1, '{D-1}', 1000, 10, 'M', 0.8, 800, 800, 1, '人民币', '', '自动生成', '染费', 0, '周敏', '{T-1}');

-- The accounts' totals (which already hold the later demo entries) take these entries too.
update YF_Money_KC set KCMoney = KCMoney + 31500, KCBBMoney = KCBBMoney + 31500 where CRID = 2;
update YF_Money_KC set KCMoney = KCMoney + 23850, KCBBMoney = KCBBMoney + 23850 where CRID = 3;
update YF_Money_KC set KCMoney = KCMoney + 800, KCBBMoney = KCBBMoney + 800 where CRID = 7;
