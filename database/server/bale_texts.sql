-- F_Get_Order_SubStr(bale barcode, key): the distinct non-blank values of one attribute over
-- the rolls of a bale, sorted and joined by commas; NULL for a bale without such values or
-- an unknown key. Keys: BNColor, BNSOrddefstr1, BNSOrddefstr4, BNPRtHX, BNPrtkuanno (the
-- order line's colour, colour code, English colour, pattern, style), BNGangNo (the roll's
-- vat number) and BNMJLENLIST (the rolls' lengths, whole numbers without decimals). The
-- embedded database registers the same function (database/procedures/PackingLists.cpp).
create function dbo.F_Get_Order_SubStr(bao text, k text) returns text language sql stable as $$
  select string_agg(v, ',' order by v) from (
    select distinct v from (
      select case upper(k)
               when 'BNCOLOR' then trim(S.PRTColor::text)
               when 'BNSORDDEFSTR1' then trim(S.SOrddefstr1::text)
               when 'BNSORDDEFSTR4' then trim(S.SOrddefstr4::text)
               when 'BNPRTHX' then trim(S.PRTHX::text)
               when 'BNPRTKUANNO' then trim(S.PRTKuanNO::text)
               when 'BNGANGNO' then trim(R.MJStr4::text)
               when 'BNMJLENLIST' then case when R.MJLen = trunc(R.MJLen) then trunc(R.MJLen)::bigint::text
                                            else R.MJLen::text end
             end as v
      from WFB_MJJY R left join JYOrder_Sub S on S.SubId = R.SubId
      where R.BaoID = bao collate ci) r
    where coalesce(v, '') <> '') d
$$;
