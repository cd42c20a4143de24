-- Shipping plans, invoices and freight entrustments, filled from production orders.
-- Conventions as in 00_system.sql.

-- Shipping plans (keys "CY"); CYNO is unique among plans, the entry checks it.
create table JYOrderCY_Main (
  MainId varchar(30) collate CI not null primary key,
  CYNO nvarchar(60) collate CI,
  OrdDate datetime,
  OrdDefDate1 datetime,
  OrdDefDate2 datetime,
  DLYDate datetime,
  OrdPerson1 nvarchar(50) collate CI,
  OrdPerson2 nvarchar(50) collate CI,
  CustomerNoName nvarchar(200) collate CI,
  CustomerNo nvarchar(100) collate CI,
  orddefstr10 nvarchar(100) collate CI,
  orderNo nvarchar(50) collate CI,
  conNO nvarchar(50) collate CI,
  KHConNO nvarchar(100) collate CI,
  ConPerson1 nvarchar(200) collate CI,
  conDefstr1 nvarchar(500) collate CI,
  ConPerson2 nvarchar(200) collate CI,
  conDefstr2 nvarchar(500) collate CI,
  orddefstr1 nvarchar(200) collate CI,
  orddefstr2 nvarchar(200) collate CI,
  orddefstr3 nvarchar(200) collate CI,
  orddefstr4 nvarchar(200) collate CI,
  orddefstr5 nvarchar(200) collate CI,
  orddefstr6 nvarchar(200) collate CI,
  orddefstr7 nvarchar(200) collate CI,
  MPRTBZNote nvarchar(2000) collate CI,
  MPRTSCTeBieNote nvarchar(2000) collate CI,
  LBNameNote nvarchar(2000) collate CI,
  MaiTouNote nvarchar(2000) collate CI,
  status varchar(1) collate CI,
  Filler nvarchar(50) collate CI,
  FillTime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  Editer nvarchar(50) collate CI,
  EditTime datetime
);
create index IX_JYOrderCY_Main_CYNO on JYOrderCY_Main (CYNO);
create index IX_JYOrderCY_Main_orderNo on JYOrderCY_Main (orderNo);
create index IX_JYOrderCY_Main_OrdDate on JYOrderCY_Main (OrdDate);

-- Shipping plan lines (keys "CS"); Sorddefstr10 is the production order line.
create table JYOrderCY_Sub (
  SubId varchar(30) collate CI not null primary key,
  MainId varchar(30) collate CI,
  Sorddefstr10 varchar(30) collate CI,
  OrderNo nvarchar(50) collate CI,
  XHNo nvarchar(20) collate CI,
  PRTCode nvarchar(100) collate CI,
  PrtCodeName nvarchar(200) collate CI,
  PRTspec nvarchar(200) collate CI,
  PRTMF nvarchar(50) collate CI,
  PRTKZ nvarchar(50) collate CI,
  PRTColor nvarchar(100) collate CI,
  SOrddefstr4 nvarchar(200) collate CI,
  Sorddefstr1 nvarchar(200) collate CI,
  Sorddefstr2 nvarchar(200) collate CI,
  PRTOrderQty float default 0,
  SordQty1 float default 0,
  SordQty2 float default 0,
  SordQty3 float default 0,
  SordQty4 float default 0,
  SordQty5 float default 0,
  SordQty6 float default 0,
  OrderUnit nvarchar(20) collate CI,
  PRTPrice float default 0,
  PriceUnit nvarchar(20) collate CI,
  PRTmoney float default 0,
  SOrdDefNote1 nvarchar(2000) collate CI
);
create index IX_JYOrderCY_Sub_MainId on JYOrderCY_Sub (MainId);
create index IX_JYOrderCY_Sub_Sorddefstr10 on JYOrderCY_Sub (Sorddefstr10);

-- Charges of a shipping plan, written by another module of the host; deleted with the plan.
create table JY_CY_money (
  ID integer primary key,
  MainId varchar(30) collate CI,
  MoneyName nvarchar(100) collate CI,
  Money float default 0,
  PriceUnit nvarchar(20) collate CI,
  Note nvarchar(500) collate CI
);
create index IX_JY_CY_money_MainId on JY_CY_money (MainId);

-- Invoices (keys "FM"); InvoiceNo is unique. Each line posts a customer receivable.
create table JYOrderFB_Main (
  MainId varchar(30) collate CI not null primary key,
  InvoiceNo nvarchar(60) collate CI,
  OrdDate datetime,
  OrdDefDate1 datetime,
  CYNO nvarchar(60) collate CI,
  OrderNo nvarchar(50) collate CI,
  ConNo nvarchar(50) collate CI,
  KHConNo nvarchar(100) collate CI,
  CustomerNoName nvarchar(200) collate CI,
  CustomerNo nvarchar(100) collate CI,
  OrdPerson2 nvarchar(50) collate CI,
  OrdDefStr3 nvarchar(2000) collate CI,
  OrdDefStr4 nvarchar(200) collate CI,
  OrdDefStr5 nvarchar(200) collate CI,
  OrdDefStr6 nvarchar(200) collate CI,
  orddefstr7 nvarchar(200) collate CI,
  OrdDefStr8 nvarchar(200) collate CI,
  OrdDefStr9 nvarchar(200) collate CI,
  OrdDefStr10 nvarchar(100) collate CI,
  OrdDefStr11 nvarchar(200) collate CI,
  OrdDefStr12 nvarchar(500) collate CI,
  OrdDefStr13 nvarchar(200) collate CI,
  OrdDefStr14 nvarchar(200) collate CI,
  OrdDefStr15 nvarchar(20) collate CI,
  ConPerson1 nvarchar(200) collate CI,
  conDefstr1 nvarchar(500) collate CI,
  ConPerson2 nvarchar(200) collate CI,
  conDefstr2 nvarchar(500) collate CI,
  MPRTBZNote nvarchar(2000) collate CI,
  MPRTSCTeBieNote nvarchar(2000) collate CI,
  status varchar(1) collate CI,
  Filler nvarchar(50) collate CI,
  FillTime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  Editer nvarchar(50) collate CI,
  EditTime datetime
);
create index IX_JYOrderFB_Main_InvoiceNo on JYOrderFB_Main (InvoiceNo);
create index IX_JYOrderFB_Main_OrdDate on JYOrderFB_Main (OrdDate);

-- Invoice lines (keys "FS"); Sorddefstr10 is the plan line or order line it came from; HuiLv the
-- rate its currency was booked at, kept through a void.
create table JYOrderFB_Sub (
  SubId varchar(30) collate CI not null primary key,
  MainId varchar(30) collate CI,
  XHNo int,
  PRTCode nvarchar(100) collate CI,
  PrtCodeName nvarchar(200) collate CI,
  PRTspec nvarchar(200) collate CI,
  PRTMF nvarchar(50) collate CI,
  PRTKZ nvarchar(50) collate CI,
  PRTColor nvarchar(100) collate CI,
  SOrddefstr4 nvarchar(200) collate CI,
  Sorddefstr1 nvarchar(200) collate CI,
  Sorddefstr2 nvarchar(200) collate CI,
  SordQty1 float default 0,
  SordQty2 float default 0,
  SordQty3 float default 0,
  SordQty4 float default 0,
  SordQty5 float default 0,
  SordQty6 float default 0,
  SordQty7 float default 0,
  OrderUnit nvarchar(20) collate CI,
  PriceUnit nvarchar(20) collate CI,
  PrtPrice float default 0,
  Prtmoney float default 0,
  PRTOrderQty float default 0,
  SOrdDefNote1 nvarchar(2000) collate CI,
  OrderNo nvarchar(50) collate CI,
  Sorddefstr10 varchar(30) collate CI,
  HuiLv float
);
create index IX_JYOrderFB_Sub_MainId on JYOrderFB_Sub (MainId);
create index IX_JYOrderFB_Sub_Sorddefstr10 on JYOrderFB_Sub (Sorddefstr10);

-- Freight entrustments to the forwarder (keys "HY"); WTNo is unique.
create table JYOrderWT_Main (
  MainId varchar(30) collate CI not null primary key,
  WTNo nvarchar(60) collate CI,
  CYNO nvarchar(60) collate CI,
  conNo nvarchar(50) collate CI,
  orderNo nvarchar(50) collate CI,
  KHConNo nvarchar(100) collate CI,
  orddefstr1 nvarchar(200) collate CI,
  CustomerNoName nvarchar(200) collate CI,
  ConPerson1 nvarchar(200) collate CI,
  ConPerson2 nvarchar(200) collate CI,
  conDefstr1 nvarchar(500) collate CI,
  vessel nvarchar(100) collate CI,
  voy nvarchar(100) collate CI,
  XYNO nvarchar(100) collate CI,
  BLNo nvarchar(100) collate CI,
  TDNum nvarchar(50) collate CI,
  original nvarchar(50) collate CI,
  Attached nvarchar(50) collate CI,
  Payaddress nvarchar(200) collate CI,
  POD nvarchar(200) collate CI,
  Export nvarchar(200) collate CI,
  DLYaddress nvarchar(200) collate CI,
  DLYDate datetime,
  Validtime datetime,
  goodsdate datetime,
  shiptime datetime,
  MPRTBZNote nvarchar(2000) collate CI,
  ifFp varchar(1) collate CI,
  ifzy varchar(1) collate CI,
  status varchar(1) collate CI,
  chker nvarchar(50) collate CI,
  chktime datetime,
  filler nvarchar(50) collate CI,
  filltime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  Editer nvarchar(50) collate CI,
  EditTime datetime
);
create index IX_JYOrderWT_Main_WTNo on JYOrderWT_Main (WTNo);
create index IX_JYOrderWT_Main_filltime on JYOrderWT_Main (filltime);

-- Freight entrustment lines; SOrdDefNote4 is the source line.
create table JYOrderWT_Sub (
  SubId varchar(30) collate CI not null primary key,
  MainId varchar(30) collate CI,
  XHNO int,
  PRTCode nvarchar(100) collate CI,
  PRTCodeName nvarchar(200) collate CI,
  PRTColor nvarchar(100) collate CI,
  PRTspec nvarchar(200) collate CI,
  SordQty1 float default 0,
  SordQty2 float default 0,
  SordQty3 float default 0,
  SordQty4 float default 0,
  OrderUnit nvarchar(20) collate CI,
  PRTprice float default 0,
  PriceUnit nvarchar(20) collate CI,
  Money float default 0,
  BJNO nvarchar(200) collate CI,
  BGType nvarchar(100) collate CI,
  GoodsNo nvarchar(100) collate CI,
  SOrdDefNote1 nvarchar(2000) collate CI,
  SOrdDefNote3 nvarchar(500) collate CI,
  SOrdDefNote4 varchar(30) collate CI
);
create index IX_JYOrderWT_Sub_MainId on JYOrderWT_Sub (MainId);
