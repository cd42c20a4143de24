-- Inspection, packing and the finished-goods warehouse: vat cards, inspection batches,
-- rolls and their defects, and the finished-goods stock ledger.
-- Conventions as in 00_system.sql.

-- Vat cards that start inspection, written by the dyeing module of the host; the
-- inspection station scans SPID.
create table CK_SXPB_CR (
  SPID varchar(30) collate CI not null primary key,
  OrdMainIDCK varchar(30) collate CI,
  OrdsubIDCK varchar(30) collate CI,
  gangNO nvarchar(100) collate CI,
  RCgangNO nvarchar(100) collate CI,
  QtyUnit nvarchar(20) collate CI,
  PS float default 0,
  Qty float default 0,
  CRTime datetime,
  Filler nvarchar(50) collate CI,
  FillTime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
);
create index IX_CK_SXPB_CR_Order on CK_SXPB_CR (OrdsubIDCK);

-- Inspection batches: one returned vat load registered on an issue ledger row
-- (Contract_Cloth_LL). Aordflag10 is the to-do flag: 0 pending, 1 acknowledged.
create table JYOrder_Sub_AnPai (
  APID varchar(30) collate CI not null primary key,
  MainId varchar(30) collate CI,
  SubId varchar(30) collate CI,
  LLID varchar(30) collate CI,
  ADefDate1 datetime,
  AOrddefstr1 nvarchar(100) collate CI,
  AOrddefstr2 nvarchar(20) collate CI,
  AOrddefstr3 nvarchar(20) collate CI,
  AOrddefstr4 nvarchar(200) collate CI,
  AOrddefstr5 nvarchar(200) collate CI,
  AOrddefstr6 nvarchar(200) collate CI,
  GangNo nvarchar(100) collate CI,
  AOrdQty1 float default 0,
  AOrdQty2 float default 0,
  ZSXS float default 0,
  APType nvarchar(50) collate CI,
  AOrdFlag1 int default 0,
  JYMF float,
  JYKZ float,
  AOrdDefNote1 nvarchar(2000) collate CI,
  LBName nvarchar(100) collate CI,
  HCYZQty float default 0,
  HCMQty float default 0,
  Filler nvarchar(50) collate CI,
  FillTime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  Editer nvarchar(50) collate CI,
  EditTime datetime,
  Aordflag10 int not null default 0
);
create index IX_JYOrder_Sub_AnPai_LLID on JYOrder_Sub_AnPai (LLID);
create index IX_JYOrder_Sub_AnPai_SubId on JYOrder_Sub_AnPai (SubId);
create index IX_JYOrder_Sub_AnPai_MainId on JYOrder_Sub_AnPai (MainId);
create index IX_JYOrder_Sub_AnPai_Flag on JYOrder_Sub_AnPai (Aordflag10);

-- Rolls: one row per inspected roll, keyed by its barcode. MJStr2 is the warehouse state
-- ("未入库", "已入库", "已出库"), MJStr4 the own vat number, BaoID/BaoNo the bale.
create table WFB_MJJY (
  MJID varchar(30) collate CI not null primary key,
  MainId varchar(30) collate CI,
  SubId varchar(30) collate CI,
  APId varchar(30) collate CI,
  MJXH int,
  MJStr1 nvarchar(20) collate CI,
  MJStr2 nvarchar(20) collate CI,
  MJstr3 nvarchar(100) collate CI,
  MJStr4 nvarchar(100) collate CI,
  MJLen float default 0,
  MJTypeOther nvarchar(20) collate CI,
  MJQty1 float default 0,
  MJQty2 float default 0,
  MJQty3 float default 0,
  MJQty4 float default 0,
  MJMaoZ float default 0,
  MJFK float default 0,
  MJSJKZ float default 0,
  MKXS float default 0,
  MJType nvarchar(20) collate CI,
  MJBanZu nvarchar(50) collate CI,
  JTType nvarchar(20) collate CI,
  BaoID varchar(30) collate CI,
  BaoNo nvarchar(20) collate CI,
  PanDing nvarchar(200) collate CI,
  PrtAgnFlag int default 0,
  PrtAgnDate datetime,
  PrtAgnPerson nvarchar(50) collate CI,
  Filler nvarchar(50) collate CI,
  FillTime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  Editer nvarchar(50) collate CI,
  EditTime datetime
);
-- Holds MJXH too: the next roll number of an order line and vat is read from the index alone.
create index IX_WFB_MJJY_SubId on WFB_MJJY (SubId, MJStr4, MJXH);
create index IX_WFB_MJJY_APId on WFB_MJJY (APId);
create index IX_WFB_MJJY_BaoID on WFB_MJJY (BaoID);
create index IX_WFB_MJJY_MainId on WFB_MJJY (MainId);
create index IX_WFB_MJJY_FillTime on WFB_MJJY (FillTime);
-- The roll list's operator names are read from this index, one step per name.
create index IX_WFB_MJJY_Filler on WFB_MJJY (Filler);

-- Defects of a roll. KouFenType holds the size class text, inch signs included.
create table WFB_MJJY_CD (
  MCID varchar(30) collate CI not null primary key,
  MJID varchar(30) collate CI,
  CDName nvarchar(100) collate CI,
  CDBeg nvarchar(20) collate CI,
  CDEnd nvarchar(20) collate CI,
  CDQty float default 0,
  KouFenQty float default 0,
  KouFenType nvarchar(50) collate CI,
  CDReason nvarchar(500) collate CI
);
create index IX_WFB_MJJY_CD_MJID on WFB_MJJY_CD (MJID);

-- Finished-goods movements: put-away rows ("入库"/"检验入库", keys "JR") and dispatch rows
-- ("出库"/"正常出库", keys "CC"). CRID links a put-away, its stock row and its dispatches.
create table CK_BanCP_CR (
  BCID varchar(30) collate CI not null primary key,
  CRID int,
  CRFlag nvarchar(20) collate CI,
  CRType nvarchar(20) collate CI,
  MainId varchar(30) collate CI,
  SubId varchar(30) collate CI,
  APID varchar(30) collate CI,
  MJID varchar(30) collate CI,
  CRTime datetime,
  KGQty float default 0,
  Qty float default 0,
  QtyUnit nvarchar(20) collate CI,
  CPType nvarchar(20) collate CI,
  Filler nvarchar(50) collate CI,
  FillTime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  RKOrdId nvarchar(30) collate CI,
  BaoNo nvarchar(20) collate CI,
  BaoID varchar(30) collate CI,
  RKPlace nvarchar(100) collate CI,
  CKOrdNo nvarchar(30) collate CI,
  CRNote nvarchar(500) collate CI,
  ZDPerson nvarchar(50) collate CI,
  ZDTime datetime,
  -- The roll's vat number that a put-away replaced (NULL when it kept it); a cancel restores it.
  PrevMJStr4 nvarchar(100) collate CI
);
create index IX_CK_BanCP_CR_CRID on CK_BanCP_CR (CRID);
create index IX_CK_BanCP_CR_MJID on CK_BanCP_CR (MJID);
create index IX_CK_BanCP_CR_RKOrdId on CK_BanCP_CR (RKOrdId);
create index IX_CK_BanCP_CR_CKOrdNo on CK_BanCP_CR (CKOrdNo);
create index IX_CK_BanCP_CR_MainId on CK_BanCP_CR (MainId, CRType);
create index IX_CK_BanCP_CR_FillTime on CK_BanCP_CR (FillTime);
create index IX_CK_BanCP_CR_CRTime on CK_BanCP_CR (CRTime);

-- Stock rows: what is left of one put-away.
create table CK_BanCP_KC (
  CRID int not null primary key,
  BCID varchar(30) collate CI,
  MJID varchar(30) collate CI,
  KCKGQty float default 0,
  KCQty float default 0,
  KCQtyUnit nvarchar(20) collate CI
);
create index IX_CK_BanCP_KC_MJID on CK_BanCP_KC (MJID);

-- The one-row counter of stock-row ids; it exists before the first put-away.
create table CK_BanCP_CRID (
  ID integer primary key check (ID = 1),
  CRID int not null default 0
);
insert into CK_BanCP_CRID (ID, CRID) values (1, 0);
