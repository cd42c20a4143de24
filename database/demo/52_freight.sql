-- Demo data: more freight entrustments, one not yet audited (filled from a shipping plan) and
-- one filled from a production order, so both status tabs show rows.

insert into JYOrderWT_Main (MainId, WTNo, CYNO, conNo, orderNo, KHConNo, orddefstr1, CustomerNoName, ConPerson1, ConPerson2,
  conDefstr1, vessel, voy, XYNO, BLNo, TDNum, original, Attached, Payaddress, POD, Export, DLYaddress, DLYDate, Validtime,
  goodsdate, shiptime, MPRTBZNote, ifFp, ifzy, status, chker, chktime, filler, filltime) values
  ('HY{K}002', 'WT_XV{K}005', 'CY_XV{K}005', 'XV{K}005', 'M{K}003', 'YG-K09', '绍兴欧柏林进出口有限公司', '宁波雅戈服装有限公司',
   '宁波雅戈服装有限公司', '', '宁波市鄞州区鄞县大道西段2号', 'MSC ANNA', '112W', '', 'BIN-2231', '3', '3', '0', 'FREIGHT PREPAID',
   '宁波', '宁波', '绍兴柯桥仓库', '{D+1}', '{D+40}', '{D+0}', '{D+6}', '1.卷装 每卷50米 2.外箱标明颜色', 'T', 'F',
   '', null, null, '李明', '{T-1}'),
  ('HY{K}003', 'WT_XV{K}004', '', 'XV{K}004', 'M{K}002', 'JH-2025-031', '绍兴欧柏林进出口有限公司', '上海锦华服饰有限公司',
   '上海锦华服饰有限公司', '', '上海市松江区九亭镇涞寅路88号', '', '', '', '', '', '', '', '', '上海', '上海', '绍兴柯桥仓库',
   '{D+4}', '{D+30}', '{D+2}', '{D+8}', '', 'F', 'F', '', null, null, '陈晓燕', '{T-0}');

insert into JYOrderWT_Sub (SubId, MainId, XHNO, PRTCode, PRTCodeName, PRTColor, PRTspec, SordQty1, SordQty2, SordQty3, SordQty4,
  OrderUnit, PRTprice, PriceUnit, Money, BJNO, BGType, GoodsNo, SOrdDefNote1, SOrdDefNote3, SOrdDefNote4) values
  ('HY{K}0004', 'HY{K}002', 1, 'OB-4001', '精梳棉弹力布', '藏青', '40S*40S+40D', 25, 12.4, 5000, 1180, 'M', 16.8, 'RMB', 84000,
   'YG/NINGBO/C1-25', '卷装', 'YG-K09-01', '', 'CIF 宁波', 'CS{K}0008'),
  ('HY{K}0005', 'HY{K}003', 1, 'OB-3001', '全棉斜纹', '米白', '21S*21S 108*58', 60, 18.5, 6000, 1520, 'M', 8.5, 'RMB', 51000,
   'N/M', '卷装', '', '第一批', 'EXW 绍兴', 'JS{K}0005'),
  ('HY{K}0006', 'HY{K}003', 2, 'OB-3001', '全棉斜纹', '浅灰', '21S*21S 108*58', 30, 9.2, 3000, 760, 'M', 8.5, 'RMB', 25500,
   'N/M', '卷装', '', '', 'EXW 绍兴', 'JS{K}0006');
