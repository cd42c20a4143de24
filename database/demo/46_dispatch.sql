-- Demo data of the dispatch list: three rolls dispatched today under one dispatch slip (a
-- bale of today's put-away and one roll of an earlier slip), their stock emptied, the rolls
-- "已出库", and the order's receivable quantity following them.

insert into CK_BanCP_CR (BCID, CRID, CRFlag, CRType, MainId, SubId, APID, MJID, CRTime, KGQty, Qty, QtyUnit, CPType,
  Filler, FillTime, RKOrdId, BaoNo, BaoID, RKPlace, CKOrdNo, CRNote) values
  ('CC{K}0501', 501, '出库', '正常出库', 'JM{K}001', 'JS{K}0002', '{K}003', '3{K}0505', '{T+0}', 19.2, 109, 'M', '正品',
   '吴仓管', '{T+0}', null, '3', 'BI{K}502', 'B区03', 'CK{K}002', '第二批出货'),
  ('CC{K}0502', 502, '出库', '正常出库', 'JM{K}001', 'JS{K}0002', '{K}003', '3{K}0506', '{T+0}', 19.6, 111, 'M', '正品',
   '吴仓管', '{T+0}', null, '3', 'BI{K}502', 'B区03', 'CK{K}002', '第二批出货'),
  ('CC{K}0503', 3, '出库', '正常出库', 'JM{K}001', 'JS{K}0001', '{K}001', '1{K}0003', '{T+0}', 18.6, 105, 'M', '正品',
   '吴仓管', '{T+0}', null, '2', 'BI{K}002', 'A区01', 'CK{K}002', '第二批出货');

update CK_BanCP_KC set KCKGQty = 0, KCQty = 0 where CRID in (3, 501, 502);
update WFB_MJJY set MJStr2 = '已出库' where MJID in ('1{K}0003', '3{K}0505', '3{K}0506');
update YF_Money_CR set Qty = 525, PS = 5, CRTime = '{D+0}' where YFID = 'CS{K}003';
