-- Demo data: more shipping plans, on both status tabs and one older than a week (offered by
-- the plan picker only).

insert into JYOrderCY_Main (MainId, CYNO, OrdDate, OrdDefDate1, OrdDefDate2, DLYDate, OrdPerson1, OrdPerson2, CustomerNoName,
  CustomerNo, orddefstr10, orderNo, conNO, KHConNO, ConPerson1, conDefstr1, ConPerson2, conDefstr2, orddefstr1, orddefstr2,
  orddefstr3, orddefstr4, orddefstr5, orddefstr6, orddefstr7, MPRTBZNote, MPRTSCTeBieNote, LBNameNote, MaiTouNote, status,
  Filler, FillTime) values
  ('CY{K}003', 'CY_XV{K}004', '{T-1}', '{D-1}', '{D+4}', '{D+8}', '李明', '李明', '上海锦华服饰有限公司',
   'C005', '锦华', 'M{K}002', 'XV{K}004', 'JH-2025-031', '上海锦华服饰有限公司', '上海市松江区九亭镇涞寅路88号', '', '', '上海锦程物流', '',
   '', '月结30天', 'EXW 绍兴', '汽运', '格式一', '1.卷装 每卷100米 2.外套塑料袋', '', '品名 颜色 米数', '无唛头', '0',
   '李明', '{T-1}'),
  ('CY{K}004', 'CY_XV{K}005', '{T-3}', '{D-3}', '{D+1}', '{D+6}', '李明', '李明', '宁波雅戈服装有限公司',
   'C006', '雅戈', 'M{K}003', 'XV{K}005', 'YG-K09', '宁波雅戈服装有限公司', '宁波市鄞州区鄞县大道西段2号', '', '', '宁波中外运', '20GP',
   'BIN-2231', '货到付款', 'CIF 宁波', '汽运', '格式二', '卷装 每卷50米', '', '中文标签', '雅戈唛头', '1',
   '李明', '{T-3}'),
  ('CY{K}005', 'CY_XV{K}001-2', '{T-20}', '{D-20}', '{D-15}', '{D-12}', '陈晓燕', '王建国', 'GLOBAL FABRICS INC.',
   'C001', 'GF', 'M{K}001', 'XV{K}001', 'PO-GF-8812', 'GLOBAL FABRICS INC.', '1200 S Main St, Los Angeles, CA, USA', 'SAME AS CONSIGNEE', '', '宁波中外运', '20GP',
   '', 'T/T 30% DEPOSIT, BALANCE BEFORE SHIPMENT', 'FOB NINGBO', '海运', '格式一', '卷装 每卷100码 外套塑料袋', '', '品名 颜色 缸号 米数', '客户唛头', '1',
   '陈晓燕', '{T-20}');

insert into JYOrderCY_Sub (SubId, MainId, Sorddefstr10, OrderNo, XHNo, PRTCode, PrtCodeName, PRTspec, PRTMF, PRTKZ, PRTColor,
  SOrddefstr4, Sorddefstr1, Sorddefstr2, PRTOrderQty, SordQty1, SordQty2, SordQty3, SordQty4, SordQty5, SordQty6, OrderUnit,
  PRTPrice, PriceUnit, PRTmoney, SOrdDefNote1) values
  ('CS{K}0006', 'CY{K}003', 'JS{K}0005', 'M{K}002', '1', 'OB-3001', '全棉斜纹', '21S*21S 108*58', '150CM', '240G/M2', '米白',
   'OFF WHITE', 'OW-02', '已确认', 10000, 6000, 60, 18.5, 1520, 1480, 60, 'M', 8.5, 'RMB', 51000, '第一批'),
  ('CS{K}0007', 'CY{K}003', 'JS{K}0006', 'M{K}002', '2', 'OB-3001', '全棉斜纹', '21S*21S 108*58', '150CM', '240G/M2', '浅灰',
   'LIGHT GREY', 'LG-05', '已确认', 6000, 3000, 30, 9.2, 760, 740, 30, 'M', 8.5, 'RMB', 25500, ''),
  ('CS{K}0008', 'CY{K}004', 'JS{K}0007', 'M{K}003', '1', 'OB-4001', '精梳棉弹力布', '40S*40S+40D', '140CM', '180G/M2', '藏青',
   'NAVY', 'N-019', '已确认', 5000, 5000, 25, 12.4, 1180, 1150, 50, 'M', 16.8, 'RMB', 84000, ''),
  ('CS{K}0009', 'CY{K}005', 'JS{K}0001', 'M{K}001', '1', 'OB-1001', '全棉府绸', '40S*40S 133*72', '145CM', '120G/M2', '漂白',
   'WHITE', 'W-001', '已确认', 5000, 200, 1, 0.3, 36, 35, 2, 'M', 1.85, 'USD', 370, '补货');
