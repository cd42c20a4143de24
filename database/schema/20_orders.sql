-- Sales contracts, production instruction orders and sample instructions.
-- Conventions as in 00_system.sql.

-- Sales contracts (export, domestic and customer-processing, told apart by MPRTType).
-- Written by the contract entries, status by the contract lists. ConNo is unique over
-- all kinds; the screens check it before saving. conDefstr2 is the consignee's address on
-- every kind (production orders and shipping read it); conDefstr6 the notify party's.
create table JYOrderCon_Main (
  MainId varchar(30) collate CI not null primary key,
  ConNo nvarchar(50) collate CI,
  MPRTType nvarchar(20) collate CI,
  status varchar(1) collate CI,
  Filler nvarchar(50) collate CI,
  FillTime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  Editer nvarchar(50) collate CI,
  EditTime datetime,
  OrdDate datetime,
  DlyDate datetime,
  ConPerson1 nvarchar(100) collate CI,
  KHConNo nvarchar(100) collate CI,
  CustomerNoName nvarchar(200) collate CI,
  CustomerNo nvarchar(100) collate CI,
  SYRName nvarchar(200) collate CI,
  SYRCode nvarchar(100) collate CI,       -- the seller's dictionary code (domestic, processing)
  SYRAddress nvarchar(500) collate CI,
  TelNo nvarchar(100) collate CI,
  FaxNo nvarchar(100) collate CI,
  EmailNo nvarchar(100) collate CI,
  BankNo nvarchar(200) collate CI,
  BankName nvarchar(200) collate CI,
  BankAddress nvarchar(500) collate CI,
  BankSelfFastNo nvarchar(100) collate CI,
  BankFastNo nvarchar(100) collate CI,
  MidBank nvarchar(200) collate CI,
  SelfBankNo nvarchar(100) collate CI,
  FromPlace nvarchar(200) collate CI,
  ToPlace nvarchar(200) collate CI,
  QianDPlace nvarchar(200) collate CI,
  PriceNote nvarchar(500) collate CI,
  QtyNote nvarchar(500) collate CI,
  Payment nvarchar(500) collate CI,
  ShippMent nvarchar(500) collate CI,
  DlyNote nvarchar(500) collate CI,
  ConPerson2 nvarchar(200) collate CI,
  ConPerson3 nvarchar(200) collate CI,
  conDefstr1 nvarchar(500) collate CI,
  conDefstr2 nvarchar(500) collate CI,
  conDefstr3 nvarchar(500) collate CI,
  conDefstr4 nvarchar(500) collate CI,
  conDefstr5 nvarchar(500) collate CI,
  conDefstr6 nvarchar(500) collate CI,
  conDefstr7 nvarchar(500) collate CI,
  conDefstr8 nvarchar(500) collate CI,
  conDefstr9 nvarchar(500) collate CI,
  condefstr10 nvarchar(500) collate CI,
  condefNote1 nvarchar(2000) collate CI,
  condefNote2 nvarchar(2000) collate CI,
  condefNote3 nvarchar(2000) collate CI,
  CTMAddress nvarchar(500) collate CI,
  CTMTelNo nvarchar(100) collate CI,
  CTMFaxNo nvarchar(100) collate CI,
  CTMBankNo nvarchar(200) collate CI,
  CTMBankName nvarchar(200) collate CI,
  ZhiLiangNote nvarchar(2000) collate CI,
  ChuanYangNote nvarchar(2000) collate CI,
  YSBiaoZhunNote nvarchar(2000) collate CI,
  OtherNote nvarchar(2000) collate CI,
  Note nvarchar(2000) collate CI,
  MPRTCode nvarchar(100) collate CI,
  MPRTCodeName nvarchar(200) collate CI,
  MPRTSpec nvarchar(200) collate CI,
  MPRTMF nvarchar(50) collate CI,
  MPRTKZ nvarchar(50) collate CI,
  CPCFNo nvarchar(100) collate CI,
  CPCFBi nvarchar(200) collate CI,
  CPRanHouGY nvarchar(500) collate CI,
  CPZHName nvarchar(200) collate CI,
  CPTanLi nvarchar(100) collate CI,
  CPRanYin nvarchar(100) collate CI,
  CPType nvarchar(100) collate CI,
  JHSL float  -- planned loss ratio of the contract's production, per cent (progress list)
);
create index IX_JYOrderCon_Main_ConNo on JYOrderCon_Main (ConNo);
create index IX_JYOrderCon_Main_SYR on JYOrderCon_Main (SYRName, MPRTType, FillTime);
create index IX_JYOrderCon_Main_Customer on JYOrderCon_Main (CustomerNoName, FillTime);
create index IX_JYOrderCon_Main_OrdDate on JYOrderCon_Main (OrdDate);

-- Sales contract lines. A production order line points back at its contract line
-- (JYOrder_Sub.Sorddefstr10).
create table JYOrderCon_Sub (
  SubId varchar(30) collate CI not null primary key,
  MainId varchar(30) collate CI,
  XHNo nvarchar(20) collate CI,
  PRTCode nvarchar(100) collate CI,
  PRTCodeName nvarchar(200) collate CI,
  PRTspec nvarchar(200) collate CI,
  PRTColor nvarchar(100) collate CI,
  SOrdDefStr4 nvarchar(200) collate CI,
  PRTHX nvarchar(100) collate CI,
  PRTMF nvarchar(50) collate CI,
  PRTKZ nvarchar(50) collate CI,
  PRTOrderQty float default 0,
  OrderUnit nvarchar(20) collate CI,
  PRTPrice float default 0,
  PriceUnit nvarchar(20) collate CI,
  KgQty float default 0,
  KgPrice float default 0,
  SOrdDefNote1 nvarchar(2000) collate CI
);
create index IX_JYOrderCon_Sub_MainId on JYOrderCon_Sub (MainId);

-- Production instruction orders. Written by the order entry; status and colour matcher by
-- the order list; label settings (LBName ... KouFenQty) by the label settings screen.
-- Read by purchasing, inspection, warehouse and shipping. OrderKind is the kind the entry
-- saves ("打样" for sample orders, else the list's kind, usually empty); xsType is the
-- length/weight conversion the label settings write and the inspection station reads, so an
-- order save never touches it.
create table JYOrder_Main (
  MainId varchar(30) collate CI not null primary key,
  OrderNo nvarchar(50) collate CI,
  ConNo nvarchar(50) collate CI,
  KHConNo nvarchar(50) collate CI,        -- customer's PO number, shown by the order picker
  status varchar(1) collate CI,
  Filler nvarchar(50) collate CI,
  FillTime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  Editer nvarchar(50) collate CI,
  EditTime datetime,
  EditCnt int default 0,
  CustomerNoName nvarchar(200) collate CI,
  CustomerNo nvarchar(100) collate CI,
  RanFactory nvarchar(100) collate CI,
  YCLFactory nvarchar(100) collate CI,
  PBFactory nvarchar(100) collate CI,
  HZLFactory nvarchar(100) collate CI,
  OrdDate datetime,
  DLYDate datetime,
  OrdDefDate1 datetime,
  OrdDefDate2 datetime,
  OrdDefDate3 datetime,
  OrdDefDate4 datetime,
  MPRTCode nvarchar(100) collate CI,
  MPRTCodeName nvarchar(200) collate CI,
  MPRTSpec nvarchar(200) collate CI,
  MPRTMF nvarchar(50) collate CI,
  MPRTKZ nvarchar(50) collate CI,
  MPRTCF nvarchar(200) collate CI,
  MPRTChuanY nvarchar(200) collate CI,
  MPRTQtyNote nvarchar(500) collate CI,
  OrdDefStr1 nvarchar(200) collate CI,
  OrdDefStr2 nvarchar(200) collate CI,
  OrdDefStr3 nvarchar(200) collate CI,
  OrdDefStr4 nvarchar(200) collate CI,
  MPRTKaiJian nvarchar(200) collate CI,
  OrdPerson1 nvarchar(50) collate CI,
  OrdPerson2 nvarchar(50) collate CI,
  ordperson3 nvarchar(50) collate CI,
  MPRTColorLaoDu1 nvarchar(100) collate CI,
  MPRTColorLaoDu2 nvarchar(100) collate CI,
  MPRTColorLaoDu3 nvarchar(100) collate CI,
  MPRTColorLaoDu4 nvarchar(100) collate CI,
  MPRTDuiSeGY nvarchar(200) collate CI,
  MPRTSL nvarchar(100) collate CI,
  MPRTNiuDu nvarchar(100) collate CI,
  MPRTPH nvarchar(100) collate CI,
  MPRTDingPoLv nvarchar(100) collate CI,
  CPCFBi nvarchar(200) collate CI,
  MPRTJiBenNote nvarchar(2000) collate CI,
  MPRTYaoFeng nvarchar(500) collate CI,
  MPRTBZNote nvarchar(2000) collate CI,
  MPRTSCTeBieNote nvarchar(2000) collate CI,
  MPRTTeBieNote nvarchar(2000) collate CI,
  LBNameNote nvarchar(2000) collate CI,
  MaiTouNote nvarchar(2000) collate CI,
  OrdDefNote1 nvarchar(2000) collate CI,
  OrdDefNote2 nvarchar(2000) collate CI,
  MPRTZHName nvarchar(200) collate CI,
  MPRTKQiQiu nvarchar(200) collate CI,
  MPRTZuRanXing nvarchar(200) collate CI,
  MPRTKuanNO nvarchar(200) collate CI,
  MPRTTangJin nvarchar(500) collate CI,
  SYRName nvarchar(200) collate CI,
  OrderKind nvarchar(20) collate CI,
  xsType nvarchar(50) collate CI,
  LBName nvarchar(100) collate CI,
  NLBName nvarchar(100) collate CI,
  PiZhong float,
  XS float,
  KouFenQty float
);
-- Not unique in the database: the entry posts, then counts the number and rolls back with
-- its own message, as the contract entry does with ConNo.
create index IX_JYOrder_Main_OrderNo on JYOrder_Main (OrderNo);
create index IX_JYOrder_Main_ConNo on JYOrder_Main (ConNo);
create index IX_JYOrder_Main_OrdDate on JYOrder_Main (OrdDate);
create index IX_JYOrder_Main_FillTime on JYOrder_Main (FillTime);

-- Production order lines, one per colour. Sorddefstr10 is the sales contract line it was
-- made from (empty for a hand-added line); SOrdFlag20 is set by inspection batches.
create table JYOrder_Sub (
  SubId varchar(30) collate CI not null primary key,
  MainId varchar(30) collate CI,
  OrderNo nvarchar(50) collate CI,
  PRTCodeName nvarchar(100) collate CI,  -- product name the packing and label screens show
  SOrdQty1 float default 0,              -- piece count the packing screens write per scanned row
  XHNo nvarchar(20) collate CI,
  PRTKuanNO nvarchar(100) collate CI,
  PRTCode nvarchar(100) collate CI,
  PRTColor nvarchar(100) collate CI,
  PRTHX nvarchar(100) collate CI,
  PRTOrderQty float default 0,
  PRTOrderKgQty float,
  OrderUnit nvarchar(20) collate CI,
  PRTPrice float default 0,
  PriceUnit nvarchar(20) collate CI,
  SLbName nvarchar(100) collate CI,
  SOrddefstr1 nvarchar(200) collate CI,
  SOrddefstr2 nvarchar(200) collate CI,
  SOrddefstr3 nvarchar(200) collate CI,
  SOrddefstr4 nvarchar(200) collate CI,
  SOrddefstr9 nvarchar(20) collate CI,
  Sorddefstr10 varchar(30) collate CI,
  SOrdDefNote1 nvarchar(2000) collate CI,
  SOrdFlag20 int default 0
);
create index IX_JYOrder_Sub_MainId on JYOrder_Sub (MainId);
create index IX_JYOrder_Sub_Sorddefstr10 on JYOrder_Sub (Sorddefstr10);

-- Sample instructions: head and one line per colour. Status, Chker, Chktime and the
-- payment columns (Orddefdate1, OrdQty9, OrddefNote1) are written by the sample audit.
create table JYOrderFY_Main (
  MainId varchar(30) collate CI not null primary key,
  OrderNo nvarchar(100) collate CI,
  Status varchar(1) collate CI,
  Filler nvarchar(50) collate CI,
  Filltime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  Editer nvarchar(50) collate CI,
  EditTime datetime,
  Chker nvarchar(50) collate CI,
  Chktime datetime,
  Orddefdate1 datetime,
  OrdQty9 float,
  OrddefNote1 nvarchar(500) collate CI,
  ConNo nvarchar(100) collate CI,
  OrdDate datetime,
  DLYDate datetime,
  CustomerNo nvarchar(100) collate CI,
  CustomerNoName nvarchar(200) collate CI,
  OrdDefStr1 nvarchar(100) collate CI,
  OrdDefStr2 nvarchar(100) collate CI,
  OrdDefStr3 nvarchar(100) collate CI,
  OrdDefStr4 nvarchar(100) collate CI,
  OrdDefStr5 nvarchar(200) collate CI,
  OrdDefStr6 nvarchar(50) collate CI,
  orddefstr7 nvarchar(50) collate CI,
  MPRTCode nvarchar(100) collate CI,
  MPRTCodeName nvarchar(200) collate CI,
  MPRTKuanNO nvarchar(200) collate CI,
  MPRTMF nvarchar(50) collate CI,
  MPRTKZ nvarchar(50) collate CI,
  PBFactory nvarchar(100) collate CI,
  RanFactory nvarchar(100) collate CI,
  CPCFBi nvarchar(200) collate CI,
  MPRTSL nvarchar(100) collate CI,
  MPRTNiuDu nvarchar(100) collate CI,
  MPRTPH nvarchar(100) collate CI,
  MPRTColorLaoDu1 nvarchar(100) collate CI,
  MPRTColorLaoDu2 nvarchar(100) collate CI,
  MPRTColorLaoDu3 nvarchar(100) collate CI,
  MPRTColorLaoDu4 nvarchar(100) collate CI,
  MPRTDingPoLv nvarchar(100) collate CI,
  OrdQty1 float default 0,
  OrdQty2 float default 0,
  OrdQty3 float default 0,
  OrdQty5 float default 0,
  OrdQty6 float default 0,
  OrdQty7 float default 0,
  MPRTTeBieNote nvarchar(2000) collate CI,
  Note nvarchar(2000) collate CI,
  OrdFlag1 int default 1
);
create index IX_JYOrderFY_Main_OrdDate on JYOrderFY_Main (OrdDate);
create index IX_JYOrderFY_Main_OrderNo on JYOrderFY_Main (OrderNo);

create table JYOrderFY_Sub (
  SubId varchar(30) collate CI not null primary key,
  MainId varchar(30) collate CI,
  XHNo nvarchar(20) collate CI,
  SOrddefstr1 nvarchar(200) collate CI,
  PRTColor nvarchar(100) collate CI,
  SOrddefstr4 nvarchar(200) collate CI,
  PRTHX nvarchar(100) collate CI,
  PRTOrderQty float default 0,
  OrderUnit nvarchar(20) collate CI,
  PRTPrice float default 0,
  SOrdQty1 float default 0,
  SOrdQty2 float default 0,
  SOrddefstr3 nvarchar(200) collate CI,
  SOrddefstr5 nvarchar(200) collate CI,
  SOrdDefNote1 nvarchar(2000) collate CI
);
create index IX_JYOrderFY_Sub_MainId on JYOrderFY_Sub (MainId);
