-- What the module's SQL needs from a PostgreSQL database besides the server's own SQL.
-- Run by the schema mechanism before the schema files. Connections put the public schema
-- before the server's catalog, so the operators below stand in for the built-in ones.

-- Text compares as SQL Server's default collation does: without case (ICU level 2) and,
-- on the schema's text columns (bpchar), without trailing blanks.
create collation ci (provider = icu, locale = 'und-u-ks-level2', deterministic = false);

-- Dates in the data layer's one text form; bits as 0 and 1.
create domain datetime as varchar collate "C";
create domain tbit as smallint;

-- LIKE ignores case on every text, as on the embedded database (ASCII letters).
create function ci_like(text, text) returns boolean language sql immutable parallel safe
  as $$ select $1 collate "C" ilike $2 $$;
create function ci_not_like(text, text) returns boolean language sql immutable parallel safe
  as $$ select $1 collate "C" not ilike $2 $$;
create function ci_like(bpchar, text) returns boolean language sql immutable parallel safe
  as $$ select $1::text collate "C" ilike $2 $$;
create function ci_not_like(bpchar, text) returns boolean language sql immutable parallel safe
  as $$ select $1::text collate "C" not ilike $2 $$;
create operator public.~~ (leftarg = text, rightarg = text, function = ci_like);
create operator public.!~~ (leftarg = text, rightarg = text, function = ci_not_like);
create operator public.~~ (leftarg = bpchar, rightarg = text, function = ci_like);
create operator public.!~~ (leftarg = bpchar, rightarg = text, function = ci_not_like);

-- The server's clock, in the stored form: every station reads one clock.
create function getdate() returns datetime language sql volatile
  as $$ select to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS.MS')::datetime $$;

-- Characters without trailing blanks.
create function len(text) returns integer language sql immutable parallel safe
  as $$ select length(rtrim($1, ' ')) $$;

-- Position of a text in another, from 1, 0 when absent; without case. (Searching inside a
-- text needs a deterministic collation, hence "C" on the lowered texts.)
create function charindex(text, text) returns integer language sql immutable parallel safe
  as $$ select strpos(lower($2) collate "C", lower($1) collate "C") $$;
create function charindex(text, text, integer) returns integer language sql immutable parallel safe
  as $$ select case when strpos(lower(substr($2, greatest($3, 1))) collate "C", lower($1) collate "C") = 0 then 0
                    else strpos(lower(substr($2, greatest($3, 1))) collate "C", lower($1) collate "C")
                         + greatest($3, 1) - 1 end $$;

-- round(x, n) of a float, which the server has only for its exact numbers.
create function round(double precision, integer) returns double precision language sql immutable parallel safe
  as $$ select round($1::numeric, $2)::double precision $$;

-- Pinyin initials: the readings are filled in by the schema mechanism from the same
-- transliteration the embedded database uses.
create schema dialect;
create table dialect.pinyin (ch text collate "C" primary key, py text not null);
create table dialect.pinyin_word (word text collate "C" primary key, py text not null);
create function getpinyin(s text) returns text language plpgsql stable parallel safe as $$
declare
  t text collate "C" := s;
  w record;
begin
  if t is null then
    return null;
  end if;
  for w in select word, py from dialect.pinyin_word where strpos(t, word) > 0 loop
    t := replace(t, w.word, w.py);
  end loop;
  return coalesce((select string_agg(coalesce(p.py, c.ch), '' order by c.n)
                   from unnest(regexp_split_to_array(t, '')) with ordinality as c(ch, n)
                   left join dialect.pinyin p on p.ch = c.ch), '');
end
$$;

-- The leading number of a text, as the embedded database reads "150CM" (150); 0 when the
-- text starts with none, NULL for NULL.
create function leading_number(t text) returns double precision language sql immutable parallel safe
  as $$ select case when t is null then null
                    else coalesce(substring(t collate "C" from '^\s*([-+]?([0-9]+\.?[0-9]*|\.[0-9]+))')::double precision, 0) end $$;

-- F_Get_Order_MFKZ(key, 'MF' | 'KZ'): the width (cm) or weight (g/m2) of a production order,
-- or of the first line of a greige purchase contract head; NULL for any other key.
create schema dbo;
create function dbo.F_Get_Order_MFKZ(k text, what text) returns double precision language plpgsql stable as $$
begin
  return (select case upper(what) when 'MF' then w.mf when 'KZ' then w.kz end from (
            select leading_number(MPRTMF) as mf, leading_number(MPRTKZ) as kz, 0 as o, ''::text as s
              from JYOrder_Main where MainId = k collate ci
            union all
            select MFQty, KZQty, 1, SubId::text from Contract_Sub where MainId = k collate ci) w
          order by w.o, w.s limit 1);
end
$$;
