-- Purchasing and outside processing: greige and processing contracts, arrivals and the
-- greige held at dye houses, issues to production order lines and moves between
-- processors, yarn contracts and yarn stock, and the shared payables/receivables ledger.
-- Conventions as in 00_system.sql. Quantities and sums default to 0 where screens add to
-- them, so a sum is never NULL.

-- Greige purchase contracts (HTType "采购合同", keys "PM") and processing contracts
-- ("加工合同", keys "JG"). ConNo is free text, usually the production order number.
create table Contract_Main (
  MainId varchar(30) collate CI not null primary key,
  HTType nvarchar(20) collate CI,
  ConNo nvarchar(50) collate CI,
  OrderNo nvarchar(50) collate CI,
  QDTime datetime,
  DeliveryDate datetime,
  CompanyName nvarchar(200) collate CI,
  QDPalce nvarchar(200) collate CI,
  JHPlace nvarchar(200) collate CI,
  ConTK1 nvarchar(2000) collate CI,
  ConTk2 nvarchar(2000) collate CI,
  ConTK3 nvarchar(2000) collate CI,
  ConTK4 nvarchar(2000) collate CI,
  ConTK5 nvarchar(2000) collate CI,
  ConTk6 nvarchar(2000) collate CI,
  ConTk7 nvarchar(2000) collate CI,
  FactoryNoName nvarchar(200) collate CI,
  Filler nvarchar(50) collate CI,
  FillTime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  Editer nvarchar(50) collate CI,
  EditTime datetime
);
create index IX_Contract_Main_ConNo on Contract_Main (ConNo);
create index IX_Contract_Main_QDTime on Contract_Main (HTType, QDTime);
create index IX_Contract_Main_FillTime on Contract_Main (FillTime);

-- Contract lines (keys "PS" purchase, "HT" processing).
create table Contract_Sub (
  SubId varchar(30) collate CI not null primary key,
  MainId varchar(30) collate CI,
  C_Code nvarchar(50) collate CI,
  C_CodeName nvarchar(200) collate CI,
  C_Spec nvarchar(200) collate CI,
  C_Color nvarchar(100) collate CI,
  MFQty float default 0,
  KZQty float default 0,
  Qty1 float default 0,
  Qty2 float default 0,
  C_Qty float default 0,
  C_Unit nvarchar(20) collate CI,
  MQty float,
  MainUnit nvarchar(20) collate CI,
  Price float default 0,
  PriceUnit nvarchar(20) collate CI,
  JGMoney float default 0,
  Sdefstr1 nvarchar(200) collate CI,
  Sdefstr2 nvarchar(200) collate CI,
  Sdefstr3 nvarchar(500) collate CI,
  Sdefstr4 nvarchar(200) collate CI,
  Sdefstr5 nvarchar(200) collate CI,
  Sdefstr6 nvarchar(200) collate CI,
  C_Note nvarchar(2000) collate CI,
  C_status varchar(1) collate CI
);
create index IX_Contract_Sub_MainId on Contract_Sub (MainId);

-- Greige arrivals at dye houses, one row per delivery of one contract line.
create table Contract_Sub_Mx (
  MxId varchar(30) collate CI not null primary key,
  SubId varchar(30) collate CI,
  ComeDate datetime,
  RKPlace nvarchar(200) collate CI,
  RKPLCode nvarchar(200) collate CI,
  Qty1 float default 0,
  MxQty float default 0,
  MXUnit nvarchar(20) collate CI,
  MxMQty float,
  MxNote nvarchar(2000) collate CI,
  Filler nvarchar(50) collate CI,
  FillTime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
);
create index IX_Contract_Sub_Mx_SubId on Contract_Sub_Mx (SubId, RKPLCode);

-- Greige held at one dye house: made from arrivals ("DH"), or woven from yarn ("SD",
-- DHType "纱线加工"). The issue screens keep the issued sums (TP*HZ).
create table Contract_Cloth_DH (
  DHId varchar(30) collate CI not null primary key,
  MainId varchar(30) collate CI,
  SubId varchar(30) collate CI,
  FirstNo nvarchar(200) collate CI,
  FirstName nvarchar(200) collate CI,
  DHType nvarchar(20) collate CI,
  DHUnit nvarchar(20) collate CI,
  PBName nvarchar(200) collate CI,
  PBSpec nvarchar(200) collate CI,
  PBMF float default 0,
  PBKZ float default 0,
  DHQty float default 0,
  DHMQty float default 0,
  DHPS float default 0,
  TPQtyHZ float default 0,
  TPMQtyHZ float default 0,
  TPPSHZ float default 0,
  SXMainId varchar(30) collate CI,
  SXDHID varchar(30) collate CI,
  SXTPQty float default 0,
  Filler nvarchar(50) collate CI,
  FillTime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
);
create index IX_Contract_Cloth_DH_SubId on Contract_Cloth_DH (SubId, FirstName);
create index IX_Contract_Cloth_DH_MainId on Contract_Cloth_DH (MainId);
create index IX_Contract_Cloth_DH_SXDHID on Contract_Cloth_DH (SXDHID);

-- Issue ledger rows: greige issued from one stock record to one production order line at
-- one factory; outside-processing targets carry DHIDHelp (their source row). Inspection
-- batches write the returned totals (HC*).
create table Contract_Cloth_LL (
  LLID varchar(30) collate CI not null primary key,
  DHID varchar(30) collate CI,
  DHIDHelp varchar(30) collate CI,
  OrdSubId varchar(30) collate CI,
  SXDHID varchar(30) collate CI,
  SXMainID varchar(30) collate CI,
  FirstNo nvarchar(200) collate CI,
  FirstName nvarchar(200) collate CI,
  TPUnit nvarchar(20) collate CI,
  LLIdx int default 0,
  TPPS float default 0,
  TPQty float default 0,
  TPMQty float default 0,
  BCPQty float default 0,
  BCPMQty float default 0,
  HCPS float default 0,
  HCQty float default 0,
  HCMQty float default 0,
  HXPS float default 0,
  HXQty float default 0,
  HXUnit nvarchar(20) collate CI,
  JXJGFlag int default 0,
  ToNo nvarchar(200) collate CI,
  ToName nvarchar(200) collate CI,
  HJGType nvarchar(50) collate CI,
  RCGangNO nvarchar(100) collate CI,
  BCgangNO nvarchar(100) collate CI
);
create index IX_Contract_Cloth_LL_DHID on Contract_Cloth_LL (DHID, OrdSubId);
create index IX_Contract_Cloth_LL_OrdSubId on Contract_Cloth_LL (OrdSubId);
create index IX_Contract_Cloth_LL_DHIDHelp on Contract_Cloth_LL (DHIDHelp);

-- Issue and move movements behind the ledger rows: DHId is the stock record of an issue,
-- or the source LLID of a move to an outside processor.
create table Contract_Cloth_LLMx (
  MXId varchar(30) collate CI not null primary key,
  DHId varchar(30) collate CI,
  MainId varchar(30) collate CI,
  SubId varchar(30) collate CI,
  SXMainId varchar(30) collate CI,
  SXDHID varchar(30) collate CI,
  OrdSubId varchar(30) collate CI,
  TPDate datetime,
  TPPerson nvarchar(50) collate CI,
  TPNote nvarchar(2000) collate CI,
  TPUnit nvarchar(20) collate CI,
  TPQty float default 0,
  TPPS float default 0,
  Qty1 float default 0,
  Qty2 float default 0,
  Qty3 float default 0,
  JGPrice float default 0,
  GangFee float default 0,
  TPMQty float default 0,
  MQty2 float default 0,
  TPYZQty float,
  YZQty2 float,
  ToNo nvarchar(200) collate CI,
  ToName nvarchar(200) collate CI,
  HJGType nvarchar(50) collate CI,
  RCGangNO nvarchar(100) collate CI,
  BCgangNO nvarchar(100) collate CI,
  HCFlag int default 0,
  Filler nvarchar(50) collate CI,
  FillTime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
);
create index IX_Contract_Cloth_LLMx_DHId on Contract_Cloth_LLMx (DHId);
create index IX_Contract_Cloth_LLMx_OrdSubId on Contract_Cloth_LLMx (OrdSubId);
create index IX_Contract_Cloth_LLMx_SubId on Contract_Cloth_LLMx (SubId);

-- Repairs before inspection, per issue ledger row. Written by another module of the host.
create table Contract_Cloth_BefChkHX (
  HXID varchar(30) collate CI not null primary key,
  LLID varchar(30) collate CI,
  HXDate datetime,
  HXPS float default 0,
  HXQty float default 0,
  HXUnit nvarchar(20) collate CI,
  HXNote nvarchar(500) collate CI,
  Filler nvarchar(50) collate CI,
  FillTime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
);
create index IX_Contract_Cloth_BefChkHX_LLID on Contract_Cloth_BefChkHX (LLID);

-- Yarn purchase and processing contracts.
create table ContractSX_Main (
  MainId varchar(30) collate CI not null primary key,
  ConNo nvarchar(50) collate CI,
  DeliveryDate datetime,
  QDTime datetime,
  CompanyName nvarchar(200) collate CI,
  QDPalce nvarchar(200) collate CI,
  JHPlace nvarchar(200) collate CI,
  ConTK1 nvarchar(2000) collate CI,
  ConTK2 nvarchar(2000) collate CI,
  ConTK3 nvarchar(2000) collate CI,
  ConTK4 nvarchar(2000) collate CI,
  ConTK5 nvarchar(2000) collate CI,
  ConTK6 nvarchar(2000) collate CI,
  FactoryNoName nvarchar(200) collate CI,
  Filler nvarchar(50) collate CI,
  FillTime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  Editer nvarchar(50) collate CI,
  EditTime datetime
);
create index IX_ContractSX_Main_ConNo on ContractSX_Main (ConNo);
create index IX_ContractSX_Main_FillTime on ContractSX_Main (FillTime);

create table ContractSX_Sub (
  SubId varchar(30) collate CI not null primary key,
  MainId varchar(30) collate CI,
  C_Code nvarchar(50) collate CI,
  C_CodeName nvarchar(200) collate CI,
  C_Spec nvarchar(200) collate CI,
  Price float default 0,
  PriceUnit nvarchar(20) collate CI,
  Qty1 float default 0,
  C_Qty float default 0,
  C_Unit nvarchar(20) collate CI,
  C_Note nvarchar(2000) collate CI,
  MFQty float default 0,
  KZQty float default 0,
  C_status varchar(1) collate CI
);
create index IX_ContractSX_Sub_MainId on ContractSX_Sub (MainId);

-- Yarn arrivals at a processing factory ("前加工", keys "QM") and yarn sent on from a
-- pre-processing factory ("前到后", keys "MX"); QJGDHID is the record it was sent from.
create table ContractSX_Sub_Mx (
  MxId varchar(30) collate CI not null primary key,
  SubId varchar(30) collate CI,
  DHType nvarchar(20) collate CI,
  ComeDate datetime,
  RKPlace nvarchar(200) collate CI,
  RKPLCode nvarchar(200) collate CI,
  MxQty float default 0,
  MXUnit nvarchar(20) collate CI,
  MxNote nvarchar(2000) collate CI,
  QJGDHID varchar(30) collate CI,
  MxPrice float default 0,
  Filler nvarchar(50) collate CI,
  FillTime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
);
create index IX_ContractSX_Sub_Mx_SubId on ContractSX_Sub_Mx (SubId, DHType);
create index IX_ContractSX_Sub_Mx_QJGDHID on ContractSX_Sub_Mx (QJGDHID);

-- Yarn held at one factory, per contract line and kind.
create table ContractSX_Cloth_DH (
  DHId varchar(30) collate CI not null primary key,
  MainId varchar(30) collate CI,
  SubId varchar(30) collate CI,
  FirstNo nvarchar(200) collate CI,
  FirstName nvarchar(200) collate CI,
  DHType nvarchar(20) collate CI,
  DHUnit nvarchar(20) collate CI,
  DHQty float default 0,
  TPQtyHZ float default 0,
  Filler nvarchar(50) collate CI,
  FillTime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
);
create index IX_ContractSX_Cloth_DH_SubId on ContractSX_Cloth_DH (SubId, FirstName, DHType);
create index IX_ContractSX_Cloth_DH_MainId on ContractSX_Cloth_DH (MainId);

-- Yarn issued to weaving, per yarn stock record.
create table ContractSX_Cloth_LLMx (
  MXId varchar(30) collate CI not null primary key,
  MainId varchar(30) collate CI,
  SubId varchar(30) collate CI,
  DHId varchar(30) collate CI,
  TPDate datetime,
  TPNote nvarchar(2000) collate CI,
  TPUnit nvarchar(20) collate CI,
  PBName nvarchar(200) collate CI,
  PBSpec nvarchar(200) collate CI,
  PBMF float default 0,
  PBKZ float default 0,
  ToName nvarchar(200) collate CI,
  SXPS float default 0,
  SXQty float default 0,
  SXUnit nvarchar(20) collate CI,
  SXMQty float default 0,
  ZSXS float default 0,
  TPQty float default 0,
  TPYZQty float default 0,
  JGPrice float default 0,
  Filler nvarchar(50) collate CI,
  FillTime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
);
create index IX_ContractSX_Cloth_LLMx_DHId on ContractSX_Cloth_LLMx (DHId);
create index IX_ContractSX_Cloth_LLMx_SubId on ContractSX_Cloth_LLMx (SubId);

-- Other processing contracts (yarn processing, finishing), written by another module of
-- the host; the yarn screens take their default factory and price from them.
create table ContractHZ_Main (
  MainId varchar(30) collate CI not null primary key,
  ConNo nvarchar(50) collate CI,
  ConType nvarchar(50) collate CI,
  FactoryNoName nvarchar(200) collate CI,
  QDTime datetime,
  Filler nvarchar(50) collate CI,
  FillTime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
);
create index IX_ContractHZ_Main_ConNo on ContractHZ_Main (ConNo, ConType);

create table ContractHZ_Sub (
  SubId varchar(30) collate CI not null primary key,
  MainId varchar(30) collate CI,
  C_CodeName nvarchar(200) collate CI,
  C_Spec nvarchar(200) collate CI,
  C_Qty float default 0,
  C_Unit nvarchar(20) collate CI,
  Price float default 0,
  PriceUnit nvarchar(20) collate CI
);
create index IX_ContractHZ_Sub_MainId on ContractHZ_Sub (MainId);

-- Payables and receivables ledger: one account per supplier or customer name, its
-- entries, and the one-row counter of account ids. Account totals are the sums of
-- Money*QtyFlag and BBMoney*QtyFlag of the entries.
create table YF_Money_KC (
  CRID int not null primary key,
  FactoryName nvarchar(200) collate CI,
  ZdyStr1 nvarchar(20) collate CI,
  KCMoney float default 0,
  KCBBMoney float default 0
);
create unique index UX_YF_Money_KC_FactoryName on YF_Money_KC (FactoryName);

create table YF_Money_CR (
  YFID varchar(30) collate CI not null primary key,
  YFTypeId varchar(30) collate CI,
  CRID int,
  MainId varchar(30) collate CI,
  SubId varchar(30) collate CI,
  FactoryName nvarchar(200) collate CI,
  CRType nvarchar(20) collate CI,
  CRFlag nvarchar(20) collate CI,
  QtyFlag int default 1,
  CRTime datetime,
  Qty float default 0,
  PS float default 0,
  QtyUnit nvarchar(20) collate CI,
  Price float default 0,
  Money float default 0,
  BBMoney float default 0,
  HuiLv float default 1,
  BZType nvarchar(20) collate CI,
  ComTaiTou nvarchar(200) collate CI,
  YFType nvarchar(20) collate CI,
  YFName nvarchar(50) collate CI,
  YFDefFlag1 int default 0,
  Note nvarchar(500) collate CI,
  Filler nvarchar(50) collate CI,
  FillTime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  Editer nvarchar(50) collate CI,
  EditTime datetime
);
create index IX_YF_Money_CR_YFTypeId on YF_Money_CR (YFTypeId, YFName);
create index IX_YF_Money_CR_Factory on YF_Money_CR (FactoryName, YFTypeId);
create index IX_YF_Money_CR_CRID on YF_Money_CR (CRID);
create index IX_YF_Money_CR_MainId on YF_Money_CR (MainId);

create table YF_Money_CRID (
  ID integer primary key check (ID = 1),
  CRID int not null default 0
);
insert into YF_Money_CRID (ID, CRID) values (1, 0);
