-- Demo data: two pieces of this week's royal-blue batches went back to the dye works for
-- repair before inspection, so the stock waiting for inspection shows a repair.

insert into Contract_Cloth_BefChkHX (HXID, LLID, HXDate, HXPS, HXQty, HXUnit, HXNote, Filler, FillTime) values
  ('HX{K}0002', 'LL{K}0004', '{D-1}', 2, 196, 'M', '边深浅，回染厂修色', '刘丽', '{T-1}');
