-- Demo data for the inspection batches: the returned metres of the batches measured in
-- metres, summed into their issue rows as every batch save does.

update JYOrder_Sub_AnPai set HCMQty = AOrdQty1 where AOrddefstr2 = 'M';
update Contract_Cloth_LL set HCMQty = (select coalesce(sum(A.HCMQty), 0) from JYOrder_Sub_AnPai A
  where A.LLID = Contract_Cloth_LL.LLID);
