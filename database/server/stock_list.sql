-- P_View_CPKCMX on the server: one row per finished roll in stock, the put-away row whose
-- stock row still holds a quantity or a weight, with its order head and line, the roll
-- and its defects as one text, for a caller on the server. The stations' procedure of the
-- same name gives the same columns, made on the station from the tables.
--
-- The defects are gathered once per roll and joined, not looked up row by row.
create view V_CPKCMX as
  select M.OrderNo::text as orderNo, M.MPRTCodeName::text as MPRTCodeName, S.SOrddefstr1::text as SOrddefstr1,
         S.PRTHX::text as PRTHX, S.PRTColor::text as PRTColor, M.MPRTMF::text as MPRTMF, M.MPRTKZ::text as MPRTKZ,
         P.MJID::text as MJID, R.MJStr4::text as AOrdDefStr1, P.BaoNo::text as baoNO, R.MJXH::integer as MJXH,
         P.CPType::text as CPType, K.KCKGQty::double precision as KCKGQty, K.KCQty::double precision as KCQty,
         K.KCQtyUnit::text as QtyUnit, coalesce(D.CDQK, '')::text as CDQK, P.CRTime as CRTime,
         S.PRTKuanNO::text as PRTKuanNO, P.RKPlace::text as RKplace, P.MainId::text as MainId,
         P.SubId::text as SubId, P.CRID::integer as CRID, P.BCID::text as BCID
  from CK_BanCP_CR P
  inner join CK_BanCP_KC K on K.CRID = P.CRID
  inner join WFB_MJJY R on R.MJID = P.MJID
  left join JYOrder_Main M on M.MainId = P.MainId
  left join JYOrder_Sub S on S.SubId = P.SubId
  left join (select D.MJID, string_agg(coalesce(trim(D.CDName), '')
                          || case when coalesce(trim(D.CDBeg), '') <> '' or coalesce(trim(D.CDEnd), '') <> ''
                                  then '(' || coalesce(trim(D.CDBeg), '') || '-' || coalesce(trim(D.CDEnd), '') || ')'
                                  else '' end, '; ' order by D.MCID) as CDQK
             from WFB_MJJY_CD D group by D.MJID) D on D.MJID = P.MJID
  where P.CRType = '检验入库' and (K.KCQty > 0 or K.KCKGQty > 0)
  order by M.OrderNo, S.PRTColor, R.MJStr4, R.MJXH, P.MJID;

-- The settings below are the ones the station's read takes for itself (StockList.cpp): a
-- whole store's rows make a plan the server would compile (JIT) for longer than it runs,
-- and they are sorted in memory by more workers than a small read gets.
create function P_View_CPKCMX() returns setof V_CPKCMX
language sql stable set jit = off set work_mem = '128MB' set max_parallel_workers_per_gather = 4 as $$
  select * from V_CPKCMX
$$;
