-- Shared tables of the host bridge: operators, the to-do list's launch definitions, the
-- operation log, the scratch selection, the dictionary, master data and attachments.
-- Conventions as in 00_system.sql. Sizes are generous: Chinese texts of the screens and
-- of other modules of the host land here.

-- Operators. Written by the host's own user administration; the screens read the shift
-- (inspection station) and take the operator id as the key of the scratch selection.
create table SY_User (
  UserId varchar(30) collate CI not null primary key,
  UserName nvarchar(50) collate CI,
  BanZu nvarchar(50) collate CI,
  Dept nvarchar(50) collate CI,
  valid varchar(1) collate CI default 'Y'
);

-- Launch definitions of the to-do list: which library and screen handle a task. Written
-- by another module of the host. ModuleName is the task text the to-do procedure reports.
create table SY_ModuleSub (
  ModuleId varchar(20) collate CI not null,
  ModuleSubId varchar(20) collate CI not null,
  ModuleName nvarchar(100) collate CI,
  formFile nvarchar(200) collate CI,
  FormID int,
  FormType int,
  FormPara nvarchar(200) collate CI,
  Formname nvarchar(100) collate CI,
  FormPara1 nvarchar(200) collate CI,
  FormPara2 nvarchar(200) collate CI,
  FormPara3 nvarchar(200) collate CI,
  FormPara4 nvarchar(200) collate CI,
  FormPara5 nvarchar(200) collate CI,
  FormPara6 nvarchar(200) collate CI,
  FormPara7 nvarchar(200) collate CI,
  FormPara8 nvarchar(200) collate CI,
  FormPara9 nvarchar(200) collate CI,
  FormPara10 nvarchar(200) collate CI,
  primary key (ModuleId, ModuleSubId)
);

-- Operation log of status changes and deletions (contracts, orders, shipping plans,
-- invoices). Insert only; rows carry no key of their own.
create table SY_SysLog (
  LogId integer primary key,
  operor nvarchar(50) collate CI,
  opertime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  Model nvarchar(100) collate CI,
  acction nvarchar(100) collate CI,
  opevent nvarchar(500) collate CI,
  result nvarchar(50) collate CI
);
create index IX_SY_SysLog_opertime on SY_SysLog (opertime);

-- Scratch selection: keys an operator hands to a database procedure (packing lists,
-- reports). The same key may be listed twice, so rows get a surrogate key.
create table TBSubID (
  ID integer primary key,
  SubId varchar(50) collate CI,
  DName varchar(50) collate CI
);
create index IX_TBSubID_DName on TBSubID (DName, SubId);

-- Dictionary: every small list of words the screens offer (units, colours, factories,
-- clauses, defect names ...). Type is the list code, "Main" marks a list's header row
-- whose ZDYNo is the list code itself.
create table KH_Zdy (
  ZDYNo varchar(50) collate CI not null primary key,
  ZDYName nvarchar(200) collate CI,
  Type varchar(50) collate CI,
  MainType varchar(50) collate CI,
  Note nvarchar(500) collate CI,
  valid varchar(1) collate CI default 'Y',
  OrderNo float,
  ZdyFlag int,
  HelpType nvarchar(50) collate CI
);
create index IX_KH_Zdy_Type on KH_Zdy (Type, MainType, ZDYName);

-- Master data of customers ("KHName"), products ("CP") and suppliers ("GYS"), maintained
-- by other modules of the host and picked from here.
create table KH_Zdy_Attachment (
  ATID varchar(30) collate CI not null primary key,
  Type varchar(20) collate CI,
  khType nvarchar(50) collate CI,
  ZdyCode nvarchar(50) collate CI,
  ZdyName nvarchar(200) collate CI,
  zdyNameZ nvarchar(100) collate CI,
  zdyNameTj nvarchar(200) collate CI,
  DEFstr1 nvarchar(200) collate CI,
  DEFstr2 nvarchar(200) collate CI,
  DEFstr3 nvarchar(200) collate CI,
  DEFstr4 nvarchar(200) collate CI,
  DEFstr5 nvarchar(200) collate CI,
  DEFstr6 nvarchar(200) collate CI,
  DEFstr7 nvarchar(200) collate CI,
  DEFstr8 nvarchar(200) collate CI,
  DEFNote1 nvarchar(500) collate CI,
  DEFNote2 nvarchar(500) collate CI,
  Mrate float,
  DefFlt1 float,
  Note nvarchar(500) collate CI,
  Filler nvarchar(50) collate CI,
  FillTime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
);
create index IX_KH_Zdy_Attachment_Type on KH_Zdy_Attachment (Type, ZdyCode);
create index IX_KH_Zdy_Attachment_Name on KH_Zdy_Attachment (ZdyName);

-- Attachments of sales contracts ("合同") and production orders ("指示单"): the file's
-- bytes as one zlib stream.
create table TP_File (
  TFID varchar(30) collate CI not null primary key,
  WBID varchar(30) collate CI,
  TFType nvarchar(20) collate CI,
  FileName nvarchar(260) collate CI,
  Filler nvarchar(50) collate CI,
  TFDate datetime,
  FillTime datetime default (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  Filesother image
);
create index IX_TP_File_WBID on TP_File (WBID, TFType);
create index IX_TP_File_Name on TP_File (TFType, FileName);
