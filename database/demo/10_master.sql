-- Demo data: rows that other modules of the host maintain (operators, the to-do list's
-- launch definitions, dictionary lists, customers, products and suppliers).
-- Placeholders filled when the demo database is made: {K} the day code of demo keys
-- (yyMMdd), {YY} the current two-digit year, {D-n} a date n days back and {T-n} a
-- date-time n days back, both in the stored text form.

insert into SY_User (UserId, UserName, BanZu, Dept, valid) values
  ('admin', '管理员', '', '信息部', 'Y'),
  ('001', '王建国', '', '外贸部', 'Y'),
  ('002', '李明', '', '内贸部', 'Y'),
  ('003', '陈晓燕', '', '跟单部', 'Y'),
  ('004', '周敏', '', '采购部', 'Y'),
  ('101', '赵师傅', '甲班', '检验车间', 'Y'),
  ('102', '钱师傅', '乙班', '检验车间', 'Y'),
  ('103', '孙师傅', '丙班', '检验车间', 'Y'),
  ('201', '吴仓管', '', '成品仓库', 'Y'),
  ('301', '郑会计', '', '财务部', 'Y');

insert into SY_ModuleSub (ModuleId, ModuleSubId, ModuleName, formFile, FormID, FormType, FormPara, Formname,
  FormPara1, FormPara2, FormPara3, FormPara4, FormPara5, FormPara6, FormPara7, FormPara8, FormPara9, FormPara10) values
  ('05', '04', '有新的回仓数据待检验', 'libTextileModule.dll', 10, 0, '', '回仓管理', '', '', '', '', '', '', '', '', '', ''),
  ('02', '01', '生产指示单待审核', 'libTextileModule.dll', 201, 0, '', '生产指示单', '高权限', '', '', '', '', '', '', '', '', ''),
  ('03', '01', '坯布到货待确认', 'libTextileModule.dll', 4, 0, '', '坯布到货', '', '', '', '', '', '', '', '', '', ''),
  ('06', '01', '出运计划待审核', 'libTextileModule.dll', 25, 0, '', '出运计划', '', '', '', '', '', '', '', '', '', ''),
  ('09', '01', '本月应收款未核销', 'Finance.so', 1, 0, '', '应收款管理', '', '', '', '', '', '', '', '', '', '');

-- Customers
insert into KH_Zdy_Attachment (ATID, Type, khType, ZdyCode, ZdyName, zdyNameZ, DEFstr1, DEFstr2, DEFstr3, DEFstr4,
  DEFstr5, DEFstr6, DEFstr7, DEFNote1, DEFNote2, DefFlt1, Note, Filler, FillTime) values
  ('KH001', 'KHName', '', 'C001', 'GLOBAL FABRICS INC.', 'GF', '+1-213-5550101', '', '+1-213-5550102', 'John Smith', '王建国', 'A', '美国', '1200 S Main St, Los Angeles, CA, USA', 'Warehouse 5, Long Beach, CA, USA', 500000, '', '王建国', '{T-200}'),
  ('KH002', 'KHName', '', 'C002', 'EURO TEX GMBH', 'ET', '+49-40-5550201', '', '+49-40-5550202', 'Anna Müller', '王建国', 'A', '德国', 'Speicherstadt 12, Hamburg, Germany', 'Speicherstadt 12, Hamburg, Germany', 300000, '', '王建国', '{T-180}'),
  ('KH003', 'KHName', '', 'C003', 'AL NOOR TEXTILES LLC', 'AN', '+971-4-5550301', '', '', 'Ahmed', '张伟', 'B', '阿联酋', 'Deira, Dubai, UAE', '', 200000, '', '张伟', '{T-160}'),
  ('KH004', 'KHName', '', 'C004', 'HANMI TRADING CO.', 'HM', '+82-51-5550401', '', '', 'Kim Min', '张伟', 'B', '韩国', 'Jung-gu, Busan, Korea', '', 150000, '', '张伟', '{T-150}'),
  ('KH005', 'KHName', '', 'C005', '上海锦华服饰有限公司', 'JH', '021-55550501', '13800000501', '021-55550502', '刘经理', '李明', 'A', '上海', '上海市闵行区莘庄工业区88号', '上海市闵行区莘庄工业区88号', 800000, '', '李明', '{T-140}'),
  ('KH006', 'KHName', '', 'C006', '宁波雅戈服装有限公司', 'YG', '0574-55550601', '13900000601', '', '陈主管', '李明', 'A', '浙江', '宁波市鄞州区首南路2号', '宁波市鄞州区首南路2号', 600000, '', '李明', '{T-120}'),
  ('KH007', 'KHName', '', 'C007', '广州红棉制衣厂', 'HMZY', '020-55550701', '13700000701', '', '黄厂长', '赵磊', 'B', '广东', '广州市白云区石井镇', '', 200000, '', '赵磊', '{T-100}'),
  ('KH008', 'KHName', '', 'C008', '苏州恒达家纺有限公司', 'HD', '0512-55550801', '13600000801', '', '吴经理', '赵磊', 'C', '江苏', '苏州市吴中区木渎镇', '', 100000, '', '赵磊', '{T-90}');

-- Products
insert into KH_Zdy_Attachment (ATID, Type, khType, ZdyCode, ZdyName, DEFstr1, DEFstr2, DEFstr3, DEFstr4, DEFstr5,
  DEFstr6, DEFstr7, DEFstr8, DEFNote2, Mrate, Note, Filler, FillTime) values
  ('CP001', 'CP', '', 'OB-1001', '全棉府绸', '40S*40S 133*72', '100%棉', '漂白', '', '成品', '', '145CM', '120G/M2', '退浆-丝光-染色-定型', 3, '', '王建国', '{T-200}'),
  ('CP002', 'CP', '', 'OB-1002', '全棉斜纹', '21S*21S 108*58', '100%棉', '卡其', '', '成品', '', '150CM', '220G/M2', '退浆-染色-预缩', 4, '', '王建国', '{T-200}'),
  ('CP003', 'CP', '', 'OB-2001', '涤纶春亚纺', '75D*75D 150*90', '100%涤纶', '藏青', '', '成品', '', '150CM', '150G/M2', '染色-定型-轧光', 2, '', '李明', '{T-190}'),
  ('CP004', 'CP', '', 'OB-2002', '涤棉平布', '45S*45S 110*76', '65%涤35%棉', '米白', '', '成品', '', '160CM', '150G/M2', '染色-定型', 3, '', '李明', '{T-190}'),
  ('CP005', 'CP', '', 'OB-3001', '人棉印花布', '30S*30S 68*68', '100%粘胶', '', 'HX-018', '成品', '', '145CM', '120G/M2', '印花-蒸化-水洗', 5, '', '张伟', '{T-170}'),
  ('CP006', 'CP', '', 'PB-1001', '全棉府绸坯', '40S*40S 133*72', '100%棉', '', '', '坯布', '', '150CM', '115G/M2', '', 0, '', '周敏', '{T-200}'),
  ('CP007', 'CP', '', 'PB-2001', '涤纶春亚纺坯', '75D*75D 150*90', '100%涤纶', '', '', '坯布', '', '155CM', '145G/M2', '', 0, '', '周敏', '{T-200}'),
  ('CP008', 'CP', '', 'PB-1002', '全棉斜纹坯', '21S*21S 108*58', '100%棉', '', '', '坯布', '', '155CM', '210G/M2', '', 0, '', '周敏', '{T-200}');

-- Suppliers
insert into KH_Zdy_Attachment (ATID, Type, khType, ZdyCode, ZdyName, zdyNameTj, DEFstr1, DEFstr2, DEFstr3, DEFstr4,
  DEFstr5, DEFNote1, Note, Filler, FillTime) values
  ('GYS001', 'GYS', '', 'G001', '吴江盛泽恒力织造厂', '恒力织造', '0512-63550001', '13500000001', '', '沈厂长', '坯布', '吴江市盛泽镇西二环路', '', '周敏', '{T-300}'),
  ('GYS002', 'GYS', '', 'G002', '长兴宏达纺织有限公司', '宏达纺织', '0572-65550002', '13500000002', '', '钟经理', '坯布', '长兴县夹浦镇工业园', '', '周敏', '{T-300}'),
  ('GYS003', 'GYS', '', 'G003', '南通金鹰纺织', '金鹰纺织', '0513-85550003', '13500000003', '', '顾经理', '坯布', '南通市通州区川姜镇', '', '周敏', '{T-280}'),
  ('GYS004', 'GYS', '', 'G004', '绍兴华丰印染有限公司', '华丰印染', '0575-84550004', '13500000004', '', '杨厂长', '加工厂', '绍兴市柯桥区滨海工业区', '', '周敏', '{T-280}'),
  ('GYS005', 'GYS', '', 'G005', '杭州永盛染整厂', '永盛染整', '0571-82550005', '13500000005', '', '徐经理', '加工厂', '杭州市萧山区党湾镇', '', '周敏', '{T-260}'),
  ('GYS006', 'GYS', '', 'G006', '嘉兴新凯后整理厂', '新凯后整理', '0573-83550006', '13500000006', '', '朱经理', '加工厂', '嘉兴市秀洲区王江泾镇', '', '周敏', '{T-250}'),
  ('GYS007', 'GYS', '', 'G007', '江阴华西纱线有限公司', '华西纱线', '0510-86550007', '13500000007', '', '蒋经理', '坯布', '江阴市华士镇', '', '周敏', '{T-240}'),
  ('GYS008', 'GYS', '', 'G008', '萧山锦程定型厂', '锦程定型', '0571-82550008', '13500000008', '', '何师傅', '加工厂', '杭州市萧山区衙前镇', '', '周敏', '{T-220}');

-- Dictionary lists: one header row per list (Type "Main", ZDYNo = the list code), then its items.
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('Factory', '工厂', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}001', '棉厂', 'Factory', 'RanFactory', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}002', '涤厂', 'Factory', 'RanFactory', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}003', '绍兴华丰印染有限公司', 'Factory', 'RanFactory', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}004', '杭州永盛染整厂', 'Factory', 'RanFactory', '', 'Y', 4, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}005', '吴江盛泽恒力织造厂', 'Factory', 'PBFactory', '', 'Y', 5, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}006', '长兴宏达纺织有限公司', 'Factory', 'PBFactory', '', 'Y', 6, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}007', '南通金鹰纺织', 'Factory', 'PBFactory', '', 'Y', 7, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}008', '江阴华西纱线有限公司', 'Factory', 'YCLFactory', '', 'Y', 8, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}009', '无锡一棉纺织集团', 'Factory', 'YCLFactory', '', 'Y', 9, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}010', '嘉兴新凯后整理厂', 'Factory', 'HZLFactory', '', 'Y', 10, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}011', '萧山锦程定型厂', 'Factory', 'HZLFactory', '', 'Y', 11, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('OrderUnit', '数量单位', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}012', 'M', 'OrderUnit', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}013', 'Kg', 'OrderUnit', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}014', 'Y', 'OrderUnit', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}015', '码', 'OrderUnit', '', '', 'Y', 4, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}016', '米', 'OrderUnit', '', '', 'Y', 5, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('OrdUnit', '单位', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}017', 'M', 'OrdUnit', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}018', 'Kg', 'OrdUnit', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}019', 'Y', 'OrdUnit', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('PriceUnit', '币种', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}020', 'RMB', 'PriceUnit', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}021', 'USD', 'PriceUnit', '', '7.1', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}022', 'EUR', 'PriceUnit', '', '7.8', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}023', 'HKD', 'PriceUnit', '', '', 'Y', 4, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('CYTP', '币种', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}024', 'RMB', 'CYTP', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}025', 'USD', 'CYTP', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}026', 'EUR', 'CYTP', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('OrdColor', '颜色', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}027', '大红', 'OrdColor', '', 'RED', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}028', '藏青', 'OrdColor', '', 'NAVY', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}029', '黑色', 'OrdColor', '', 'BLACK', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}030', '漂白', 'OrdColor', '', 'WHITE', 'Y', 4, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}031', '米白', 'OrdColor', '', 'OFF WHITE', 'Y', 5, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}032', '卡其', 'OrdColor', '', 'KHAKI', 'Y', 6, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}033', '浅灰', 'OrdColor', '', 'LIGHT GREY', 'Y', 7, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}034', '宝蓝', 'OrdColor', '', 'ROYAL BLUE', 'Y', 8, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}035', '墨绿', 'OrdColor', '', 'DARK GREEN', 'Y', 9, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}036', '酒红', 'OrdColor', '', 'WINE', 'Y', 10, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('OrdDefStr2', '公司抬头', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}037', '绍兴欧柏林纺织有限公司', 'OrdDefStr2', '', 'SHAOXING OMBRELIN TEXTILE CO.,LTD.', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}038', '绍兴欧柏林进出口有限公司', 'OrdDefStr2', '', 'SHAOXING OMBRELIN IMP.&EXP. CO.,LTD.', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTSpec', '规格', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}039', '40S*40S 133*72', 'MPRTSpec', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}040', '32S*32S 130*70', 'MPRTSpec', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}041', '75D*75D 150*90', 'MPRTSpec', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}042', '21S*21S 108*58', 'MPRTSpec', '', '', 'Y', 4, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}043', '50D*75D 180*100', 'MPRTSpec', '', '', 'Y', 5, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTMF', '门幅', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}044', '145CM', 'MPRTMF', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}045', '150CM', 'MPRTMF', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}046', '160CM', 'MPRTMF', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}047', '57/58"', 'MPRTMF', '', '', 'Y', 4, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTKZ', '克重', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}048', '120G/M2', 'MPRTKZ', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}049', '150G/M2', 'MPRTKZ', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}050', '180G/M2', 'MPRTKZ', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}051', '220G/M2', 'MPRTKZ', '', '', 'Y', 4, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MF', '门幅', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}052', '145', 'MF', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}053', '150', 'MF', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}054', '160', 'MF', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('KZ', '克重', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}055', '120', 'KZ', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}056', '150', 'KZ', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}057', '180', 'KZ', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('ZMTYPE', '正码', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}058', '正码', 'ZMTYPE', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}059', '足码', 'ZMTYPE', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}060', '放码', 'ZMTYPE', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTChuanY', '船样', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}061', '需寄船样', 'MPRTChuanY', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}062', '无需船样', 'MPRTChuanY', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('OrdPerson1', '跟单员', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}063', '陈晓燕', 'OrdPerson1', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}064', '刘丽', 'OrdPerson1', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}065', '周敏', 'OrdPerson1', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('OrdPerson2', '业务员', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}066', '王建国', 'OrdPerson2', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}067', '李明', 'OrdPerson2', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}068', '张伟', 'OrdPerson2', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}069', '赵磊', 'OrdPerson2', '', '', 'Y', 4, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('ordperson3', '配色员', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}070', '孙红', 'ordperson3', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}071', '钱芳', 'ordperson3', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTQtyNote', '数量说明', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}072', '数量允许±3%', 'MPRTQtyNote', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}073', '数量允许±5%', 'MPRTQtyNote', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('orddefstr1', '品质要求', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}074', '一等品', 'orddefstr1', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}075', '客供标准', 'orddefstr1', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTKaiJian', '开剪', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}076', '不开剪', 'MPRTKaiJian', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}077', '对开', 'MPRTKaiJian', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTColorLaoDu1', '干磨', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}078', '4级', 'MPRTColorLaoDu1', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}079', '3-4级', 'MPRTColorLaoDu1', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTColorLaoDu2', '湿磨', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}080', '3级', 'MPRTColorLaoDu2', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}081', '2-3级', 'MPRTColorLaoDu2', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTColorLaoDu3', '沾色牢度', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}082', '4级', 'MPRTColorLaoDu3', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}083', '3-4级', 'MPRTColorLaoDu3', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTColorLaoDu4', '水洗牢度', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}084', '4级', 'MPRTColorLaoDu4', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}085', '3-4级', 'MPRTColorLaoDu4', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTDuiSeGY', '对色光源', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}086', 'D65', 'MPRTDuiSeGY', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}087', 'TL84', 'MPRTDuiSeGY', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}088', 'CWF', 'MPRTDuiSeGY', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTSL', '缩水率', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}089', '±3%', 'MPRTSL', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}090', '±5%', 'MPRTSL', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTNiuDu', '扭力', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}091', '≤5%', 'MPRTNiuDu', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}092', '≤3%', 'MPRTNiuDu', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTPH', 'PH值', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}093', '4.0-7.5', 'MPRTPH', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}094', '5.5-7.5', 'MPRTPH', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTDingPoLv', '顶破率', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}095', '≥250N', 'MPRTDingPoLv', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}096', '≥300N', 'MPRTDingPoLv', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTJiBenNote', '基本要求', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}097', '色光以确认样为准', 'MPRTJiBenNote', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}098', '手感柔软', 'MPRTJiBenNote', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTYaoFeng', '腰封', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}099', '无腰封', 'MPRTYaoFeng', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}100', '客供腰封', 'MPRTYaoFeng', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('TJIn', '投坯', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}101', '按订单数量投坯', 'TJIn', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}102', '加放5%投坯', 'TJIn', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTTeBieNote', '特别注意', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}103', '不可有色差', 'MPRTTeBieNote', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}104', '头尾不可有色花', 'MPRTTeBieNote', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}105', '布面不可有折痕', 'MPRTTeBieNote', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('LbNameNote', '标签内容', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}106', '品名 颜色 缸号 米数', 'LbNameNote', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}107', '中英文标签', 'LbNameNote', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MaitouNote', '唛头', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}108', '客户唛头', 'MaitouNote', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}109', '中性唛头', 'MaitouNote', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTBZNote', '包装要求', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}110', '卷装 每卷50米', 'MPRTBZNote', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}111', '卷装 每卷100码 外套塑料袋', 'MPRTBZNote', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}112', '打包 每包4卷', 'MPRTBZNote', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTSCTeBieNote', '生产特别注意', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}113', '注意门幅', 'MPRTSCTeBieNote', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}114', '注意缩水', 'MPRTSCTeBieNote', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('FromPlace', '起运港', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}115', 'NINGBO', 'FromPlace', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}116', 'SHANGHAI', 'FromPlace', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('ToPlace', '目的港', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}117', 'LOS ANGELES', 'ToPlace', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}118', 'HAMBURG', 'ToPlace', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}119', 'DUBAI', 'ToPlace', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}120', 'BUSAN', 'ToPlace', '', '', 'Y', 4, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('QianDPlace', '签订地点', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}121', '绍兴柯桥', 'QianDPlace', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}122', '杭州', 'QianDPlace', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('PriceNote', '价格条款', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}123', 'FOB', 'PriceNote', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}124', 'CIF', 'PriceNote', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}125', 'CFR', 'PriceNote', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('QtyNote', '数量条款', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}126', 'MORE OR LESS 3% ALLOWED', 'QtyNote', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('QtyNoteZW', '数量条款', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}127', '数量允许±3%', 'QtyNoteZW', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('Payment', '付款方式', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}128', 'T/T 30% DEPOSIT, BALANCE BEFORE SHIPMENT', 'Payment', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}129', 'L/C AT SIGHT', 'Payment', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('PaymentZW', '付款方式', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}130', '预付30%，余款发货前付清', 'PaymentZW', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}131', '月结30天', 'PaymentZW', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('ShippMent', '装运条款', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}132', 'WITHIN 30 DAYS AFTER RECEIPT OF DEPOSIT', 'ShippMent', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('ShippMentZW', '装运条款', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}133', '收到定金后30天内交货', 'ShippMentZW', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('BankNo', '银行账号', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}134', '3301040160000123456', 'BankNo', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}135', '1202021109900012345', 'BankNo', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('DlyNote', '交货说明', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}136', '分批交货', 'DlyNote', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}137', '一次交清', 'DlyNote', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('ConPerson2', '收货人', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}138', 'GLOBAL FABRICS INC.', 'ConPerson2', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}139', 'EURO TEX GMBH', 'ConPerson2', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('ConPerson3', '通知人', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}140', 'SAME AS CONSIGNEE', 'ConPerson3', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('ZhiLiangNote', '质量要求', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}141', '按国家标准GB/T 5326', 'ZhiLiangNote', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}142', '按客户确认样', 'ZhiLiangNote', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('ChuanYangNote', '船样要求', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}143', '大货前寄船样确认', 'ChuanYangNote', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('YSBiaoZhunNote', '验收标准', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}144', '按美标四分制检验', 'YSBiaoZhunNote', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('OtherNote', '其他约定', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}145', '未尽事宜双方协商解决', 'OtherNote', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('CTMBankNo', '客户银行账号', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}146', '6222021202000123456', 'CTMBankNo', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('ConNote', '合同备注', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}147', '本合同一式两份', 'ConNote', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('JHPlace', '交货地点', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}148', '需方指定染厂', 'JHPlace', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}149', '柯桥仓库', 'JHPlace', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('ConTK1', '质量标准', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}150', '按国家标准执行，织造无明显疵点', 'ConTK1', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('ConTK2', '运输方式', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}151', '供方送货，运费供方承担', 'ConTK2', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('ConTK3', '包装要求', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}152', '卷装，外包塑料袋', 'ConTK3', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('ConTK4', '结算方式', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}153', '月结60天，凭增值税发票付款', 'ConTK4', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('ConTK5', '验收标准', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}154', '到货7天内提出异议', 'ConTK5', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('ConTK6', '其他事项', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}155', '本合同传真件有效', 'ConTK6', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('Cloth', '坯布名称', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}156', '全棉府绸坯', 'Cloth', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}157', '涤纶春亚纺坯', 'Cloth', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}158', '涤棉平布坯', 'Cloth', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}159', '全棉斜纹坯', 'Cloth', '', '', 'Y', 4, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}160', '人棉平纹坯', 'Cloth', '', '', 'Y', 5, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('ClothSX', '纱线名称', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}161', '全棉精梳纱40S', 'ClothSX', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}162', '涤纶长丝75D', 'ClothSX', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}163', '涤棉纱45S', 'ClothSX', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}164', '人棉纱30S', 'ClothSX', '', '', 'Y', 4, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('PRTCodeName', '产品名称', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}165', '全棉府绸', 'PRTCodeName', '', 'COTTON POPLIN', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}166', '涤纶春亚纺', 'PRTCodeName', '', 'POLYESTER PONGEE', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}167', '涤棉平布', 'PRTCodeName', '', 'T/C PLAIN', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}168', '全棉斜纹', 'PRTCodeName', '', 'COTTON TWILL', 'Y', 4, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTCode', '产品编号', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}169', 'OB-1001', 'MPRTCode', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}170', 'OB-1002', 'MPRTCode', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}171', 'OB-2001', 'MPRTCode', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTCodeName', '产品名称', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}172', '全棉府绸', 'MPRTCodeName', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}173', '涤纶春亚纺', 'MPRTCodeName', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}174', '全棉斜纹', 'MPRTCodeName', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('YEWUZU', '业务组', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}175', 'A', 'YEWUZU', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}176', 'B', 'YEWUZU', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}177', 'C', 'YEWUZU', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SHENGCHANZU', '生产组', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}178', '生产一组', 'SHENGCHANZU', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}179', '生产二组', 'SHENGCHANZU', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SEASON', '季节', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}180', '2025春夏', 'SEASON', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}181', '2025秋冬', 'SEASON', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SHAZI', '沙子', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}182', '磨毛', 'SHAZI', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}183', '不磨毛', 'SHAZI', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('CESHIBZ', '测试标准', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}184', 'AATCC', 'CESHIBZ', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}185', 'ISO', 'CESHIBZ', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}186', 'GB', 'CESHIBZ', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('WFBCD', '疵点', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}187', '破洞', 'WFBCD', '', 'HOLE', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}188', '色花', 'WFBCD', '', 'COLOR SPOT', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}189', '污渍', 'WFBCD', '', 'STAIN', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}190', '断经', 'WFBCD', '', 'BROKEN END', 'Y', 4, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}191', '纬斜', 'WFBCD', '', 'SKEW', 'Y', 5, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}192', '折痕', 'WFBCD', '', 'CREASE', 'Y', 6, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}193', '色差', 'WFBCD', '', 'SHADING', 'Y', 7, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}194', '测幅宽', 'WFBCD', '', 'WIDTH CHECK', 'Y', 8, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('APType', '回仓类型', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}195', '正常回仓', 'APType', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}196', '回修回仓', 'APType', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}197', '外加工回仓', 'APType', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('KuWei', '库位', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}198', 'A区01', 'KuWei', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}199', 'A区02', 'KuWei', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}200', 'B区01', 'KuWei', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}201', 'B区02', 'KuWei', '', '', 'Y', 4, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}202', 'C区01', 'KuWei', '', '', 'Y', 5, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('LBGANGFLAG', '缸标签', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}203', '缸标签', 'LBGANGFLAG', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}204', '缸标签二维码', 'LBGANGFLAG', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('RKPlace', '入库地点', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}205', '成品仓', 'RKPlace', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}206', '坯布仓', 'RKPlace', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('JGYQ', '加工要求', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}207', '按来样加工', 'JGYQ', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}208', '注意门幅一致', 'JGYQ', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('QTYDSX', '其他约定', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}209', '加工损耗不超过3%', 'QTYDSX', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('BGTYPE', '包装式样', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}210', 'ROLL', 'BGTYPE', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}211', 'BALE', 'BGTYPE', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}212', 'CARTON', 'BGTYPE', '', '', 'Y', 3, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('Export', '出口口岸', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}213', '宁波', 'Export', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}214', '上海', 'Export', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('Payaddress', '运费付至', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}215', 'FREIGHT PREPAID', 'Payaddress', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}216', 'FREIGHT COLLECT', 'Payaddress', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('vessel', '船名', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}217', 'COSCO SHIPPING ARIES', 'vessel', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}218', 'MSC ANNA', 'vessel', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('voy', '航次', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}219', '035E', 'voy', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}220', '112W', 'voy', '', '', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('MPRTNameType', '产品类别定义', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, HelpType, valid, OrderNo, ZdyFlag) values ('SY{K}221', '棉类', 'MPRTNameType', '', 'M', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, HelpType, valid, OrderNo, ZdyFlag) values ('SY{K}222', '涤类', 'MPRTNameType', '', 'D', 'Y', 2, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('BAOFFLAG', '包标签', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}223', '包标签', 'BAOFFLAG', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('CPKWFlag', '成品库位', 'Main', '', '', 'Y', 0, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}224', '成品一库', 'CPKWFlag', '', '', 'Y', 1, 0);
insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag) values ('SY{K}225', '成品二库', 'CPKWFlag', '', '', 'Y', 2, 0);
