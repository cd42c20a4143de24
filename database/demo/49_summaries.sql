-- Demo data of the inspection summary: the first rolls of the royal-blue line's second vat
-- card, inspected today by two inspectors and still waiting for put-away.

insert into WFB_MJJY (MJID, MainId, SubId, APId, MJXH, MJStr1, MJStr2, MJstr3, MJStr4, MJLen, MJTypeOther, MJQty1, MJQty2,
  MJQty3, MJQty4, MJMaoZ, MJFK, MJSJKZ, MKXS, MJType, MJBanZu, JTType, BaoID, BaoNo, PanDing, PrtAgnFlag, Filler, FillTime) values
  ('1{K}0020', 'JM{K}002', 'JS{K}0004', 'VAT-2503-06', 1, 'M', '未入库', '', 'G2503-06', 100, 'M', 0, 0,
   0.25, 19.8, 20.05, 150, 150, 0.198, '正品', '甲班', '1', '', '', '', 0, '钱师傅', '{T+0}'),
  ('1{K}0021', 'JM{K}002', 'JS{K}0004', 'VAT-2503-06', 2, 'M', '未入库', '', 'G2503-06', 102, 'M', 0, 0,
   0.25, 20.2, 20.45, 150, 150, 0.198, '正品', '甲班', '1', '', '', '', 0, '钱师傅', '{T+0}'),
  ('1{K}0022', 'JM{K}002', 'JS{K}0004', 'VAT-2503-06', 3, 'M', '未入库', '', 'G2503-06', 97, 'M', 0, 0,
   0.25, 19.2, 19.45, 150, 150, 0.198, '次品', '甲班', '1', '', '', '', 0, '孙师傅', '{T+0}');
