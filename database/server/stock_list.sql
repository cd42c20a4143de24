-- P_View_CPKCMX on the server: one row per finished roll in stock, the put-away row whose
-- stock row still holds a quantity or a weight, with its order head and line, the roll
-- and its defects as one text. The embedded database's procedure of the same name gives
-- the same columns and calls this function on a server.
create function P_View_CPKCMX() returns table (
  orderNo text, MPRTCodeName text, SOrddefstr1 text, PRTHX text, PRTColor text, MPRTMF text, MPRTKZ text,
  MJID text, AOrdDefStr1 text, baoNO text, MJXH integer, CPType text, KCKGQty double precision,
  KCQty double precision, QtyUnit text, CDQK text, CRTime datetime, PRTKuanNO text, RKplace text,
  MainId text, SubId text, CRID integer, BCID text)
-- A whole store's rows make a plan the server would compile (JIT) for longer than it runs.
language plpgsql stable set jit = off as $$
#variable_conflict use_column
begin
  return query
  select M.OrderNo::text, M.MPRTCodeName::text, S.SOrddefstr1::text, S.PRTHX::text, S.PRTColor::text,
         M.MPRTMF::text, M.MPRTKZ::text, P.MJID::text, R.MJStr4::text, P.BaoNo::text, R.MJXH::integer,
         P.CPType::text, K.KCKGQty::double precision, K.KCQty::double precision, K.KCQtyUnit::text,
         coalesce((select string_agg(coalesce(trim(D.CDName), '')
                     || case when coalesce(trim(D.CDBeg), '') <> '' or coalesce(trim(D.CDEnd), '') <> ''
                             then '(' || coalesce(trim(D.CDBeg), '') || '-' || coalesce(trim(D.CDEnd), '') || ')'
                             else '' end, '; ' order by D.MCID)
                   from WFB_MJJY_CD D where D.MJID = P.MJID), '')::text,
         P.CRTime, S.PRTKuanNO::text, P.RKPlace::text, P.MainId::text, P.SubId::text, P.CRID::integer, P.BCID::text
  from CK_BanCP_CR P
  inner join CK_BanCP_KC K on K.CRID = P.CRID
  inner join WFB_MJJY R on R.MJID = P.MJID
  left join JYOrder_Main M on M.MainId = P.MainId
  left join JYOrder_Sub S on S.SubId = P.SubId
  where P.CRType = '检验入库' and (K.KCQty > 0 or K.KCKGQty > 0)
  order by M.OrderNo, S.PRTColor, R.MJStr4, R.MJXH, P.MJID;
end
$$;
