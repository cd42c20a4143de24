-- System tables of the embedded database.
-- Conventions of every schema file: text columns are declared "collate CI" (compared as
-- SQL Server's default collation does), dates are "datetime" holding the data layer's
-- text form, every table has a primary key.

-- Counters of Get_SY_MaxBH: one per prefix, and per day for dated numbers (BHDate "yyMMdd",
-- empty for undated ones).
create table SY_MaxBH (
  Prefix varchar(20) collate CI not null,
  BHDate varchar(6) collate CI not null default '',
  MaxNo integer not null default 0,
  primary key (Prefix, BHDate)
);
