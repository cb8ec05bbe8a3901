-- Code tables: read-only data supplied with the program (db/data/<TABLE>.tsv), apart
-- from CB_MUNICIPIO, to which start-up adds four municipalities when they are missing.
-- Code columns are text: the program compares them with quoted literals. Where a
-- table is read by position, its column order is the one the readers count on.

-- Message catalogue. Texts are authored by the issues that use them.
CREATE TABLE CB_MENSAGENS (
    CO_MENSAGEM  TEXT(6) NOT NULL PRIMARY KEY,
    IN_MENSAGEM  TEXT(1),
    No_Mensagem  TEXT,
    -- Position 1 to 228 of the fiscal-parameter flags this message raises; 0 none.
    nu_parametro SMALLINT NOT NULL DEFAULT 0,
    -- The sheet line the message is about: 0 none, -1 supplied by the check.
    IN_LINHA     SMALLINT NOT NULL DEFAULT 0
);

-- First three columns code, name, UF: start-up inserts rows by position.
CREATE TABLE CB_MUNICIPIO (
    Co_Municipio TEXT(4)  NOT NULL PRIMARY KEY,
    No_Municipio TEXT(60) NOT NULL,
    Co_Uf        TEXT(2)  NOT NULL
);
CREATE INDEX CB_MUNICIPIO_Uf ON CB_MUNICIPIO (Co_Uf, No_Municipio);

CREATE TABLE CB_UF (
    Co_Uf TEXT(2)  NOT NULL PRIMARY KEY,
    No_Uf TEXT(30)
);

-- Country: code (3 digits, "105" Brasil) first and name second (read by position);
-- Co_Pais_N is the code as a number, copied into rows that are sorted by country.
CREATE TABLE CB_PAIS (
    Co_Pais   TEXT(3)  NOT NULL PRIMARY KEY,
    No_Pais   TEXT(60) NOT NULL,
    Co_Pais_N INTEGER  NOT NULL
);

CREATE TABLE CB_MOEDA (
    Co_Moeda TEXT(3)  NOT NULL PRIMARY KEY,
    No_Moeda TEXT(60)
);

CREATE TABLE CB_UNIDADE_MEDIDA (
    Co_Unidade_Medida TEXT(2)  NOT NULL PRIMARY KEY,
    No_Unidade_Medida TEXT(60)
);

-- Exchange-contract nature codes; a code is valid when some row's first five
-- characters equal it.
CREATE TABLE CB_CNC (
    Co_Natureza_CNC TEXT(5)   NOT NULL PRIMARY KEY,
    No_Natureza_CNC TEXT(150)
);

CREATE TABLE CB_PRODUTOS_NCM (
    Co_Produto_NCM TEXT(8)   NOT NULL PRIMARY KEY,
    No_Produto_NCM TEXT(255)
);

CREATE TABLE CB_TIPO_OPERACAO (
    Co_Tipo_Operacao TEXT(1)  NOT NULL PRIMARY KEY,
    No_Tipo_Operacao TEXT(30)
);

-- Adjustment methods of exports (In_Entr_Saida 1) and imports (2); each side has its
-- own "0" (none).
CREATE TABLE CB_METODO (
    In_Entr_Saida SMALLINT NOT NULL,
    Co_Metodo     TEXT(1)  NOT NULL,
    No_Metodo     TEXT(80),
    PRIMARY KEY (In_Entr_Saida, Co_Metodo)
);

-- Kinds of company abroad (sheet 34).
CREATE TABLE CB_CLASSIFICACAO_FISCAL (
    Co_Classificacao_Fiscal TEXT(1)  NOT NULL PRIMARY KEY,
    No_Classificacao_Fiscal TEXT(30)
);

-- Numeric code: 1 "Sim", 2 "Não"; a row with an empty name stands for no answer and
-- is left out of the lists.
CREATE TABLE CB_SIM_NAO (
    Co_SimNao SMALLINT NOT NULL PRIMARY KEY,
    No_SimNao TEXT(10)
);

CREATE TABLE CB_CONDICAO_PESSOA (
    Co_Condicao_Pessoa TEXT(1)  NOT NULL PRIMARY KEY,
    No_Condicao_Pessoa TEXT(80)
);

-- First column the group ("1" industrial, "2" equiparado), second the code, third the
-- name (read by position). Code "00" is the heading of its group; codes below "06"
-- are industrial.
CREATE TABLE CB_TIPO_ESTABELECIMENTO (
    Id_Grupo_Tipo           TEXT(1)   NOT NULL,
    Co_Tipo_Estabelecimento TEXT(2)   NOT NULL,
    No_Tipo_Estabelecimento TEXT(150),
    PRIMARY KEY (Id_Grupo_Tipo, Co_Tipo_Estabelecimento)
);

CREATE TABLE CB_PAMES (
    In_Mes   TEXT(2)  NOT NULL PRIMARY KEY,
    No_NoMes TEXT(20)
);

CREATE TABLE CB_PERIODO (
    Co_Periodo TEXT(2)  NOT NULL PRIMARY KEY,
    No_Periodo TEXT(30)
);

CREATE TABLE CB_CREDOR_DEVEDOR (
    Co_Credor_Devedor TEXT(1)  NOT NULL PRIMARY KEY,
    No_Credor_Devedor TEXT(20)
);

-- Kinds of asset abroad; a row with code "0000" is the heading of its class.
CREATE TABLE CB_TIPO_BEM (
    Co_Tipo_Classe TEXT(2)   NOT NULL,
    Co_Tipo_Bem    TEXT(4)   NOT NULL,
    No_Tipo_Bem    TEXT(100),
    PRIMARY KEY (Co_Tipo_Classe, Co_Tipo_Bem)
);

-- In_Orgao_Publico: 1 code of public-body payers, 2 of other payers, 3 of both.
CREATE TABLE CB_RECEITA_IR_CSLL_RET_FONTE (
    Co_Receita       TEXT(4)   NOT NULL PRIMARY KEY,
    No_Receita       TEXT(150),
    In_Orgao_Publico SMALLINT  NOT NULL
);

CREATE TABLE CB_BENEFICIO_FISCAL (
    Co_Beneficio_Fiscal TEXT(1)  NOT NULL PRIMARY KEY,
    No_Beneficio_Fiscal TEXT(80)
);

CREATE TABLE CB_PROJETO (
    Co_Projeto TEXT(1)  NOT NULL PRIMARY KEY,
    No_Projeto TEXT(80)
);

CREATE TABLE CB_TIPO_BENEFICIARIO (
    Co_Tipo_Beneficiario TEXT(2)  NOT NULL PRIMARY KEY,
    No_Tipo_Beneficiario TEXT(80)
);

CREATE TABLE CB_FORMA_DOACAO (
    Co_Forma_Doacao TEXT(2)  NOT NULL PRIMARY KEY,
    No_Forma_Doacao TEXT(80)
);

-- Events of a special situation; "0" is the normal year. No_Situacao_ArqGer is the
-- event's part of file names: empty for "0", otherwise upper-case text without ".".
CREATE TABLE CB_SITUACAO (
    In_Situacao        TEXT(1)  NOT NULL PRIMARY KEY,
    No_Situacao        TEXT(40),
    No_Situacao_ArqGer TEXT(20)
);

CREATE TABLE CB_FORMA_TRIBUTACAO (
    In_Tributacao  TEXT(1)  NOT NULL PRIMARY KEY,
    No_Tributacao  TEXT(40),
    No_Trib_ArqGer TEXT(30)
);

CREATE TABLE CB_QUALIFICACAO (
    In_Qualificacao TEXT(1)   NOT NULL PRIMARY KEY,
    No_Qualificacao TEXT(120)
);

-- Entity types of the forms of taxation "6" (immune) and "7" (exempt), keyed by form and
-- code: "99", the other entities, is a type of both forms, so a type is looked up by both.
CREATE TABLE CB_TIPO_ENTIDADE_IMUNES_ISENTAS (
    In_Forma_Tributacao              TEXT(1)   NOT NULL,
    Co_Tipo_Entidade_Imunes_Isentas  TEXT(2)   NOT NULL,
    No_Tipo_Entidade_Imunes_Isentas  TEXT(100),
    Nu_Ordem                         SMALLINT  NOT NULL DEFAULT 0,
    PRIMARY KEY (In_Forma_Tributacao, Co_Tipo_Entidade_Imunes_Isentas)
);

CREATE TABLE CB_PERIODICIDADE (
    In_Periodicidade TEXT(1)  NOT NULL PRIMARY KEY,
    No_Periodicidade TEXT(30)
);

CREATE TABLE CB_APURACAO_TRIMESTRAL (
    In_Apuracao_Trimestre TEXT(1)  NOT NULL PRIMARY KEY,
    No_Apuracao_Trimestre TEXT(30)
);

-- Allowed combinations of the per-quarter regimes of forms "8" and "9" (codes of
-- CB_APURACAO_TRIMESTRAL per quarter), with the estimate quarters they imply.
CREATE TABLE CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL (
    In_Refis              TEXT(1) NOT NULL,
    In_Forma_Tributacao   TEXT(1) NOT NULL,
    In_Situacao           TEXT(1) NOT NULL,
    Trimestre1            TEXT(1) NOT NULL,
    Trimestre2            TEXT(1) NOT NULL,
    Trimestre3            TEXT(1) NOT NULL,
    Trimestre4            TEXT(1) NOT NULL,
    Trimestres_Estimativa TEXT(4) NOT NULL,
    PRIMARY KEY (In_Refis, In_Forma_Tributacao, In_Situacao, Trimestre1, Trimestre2, Trimestre3, Trimestre4)
);

-- Legal natures by group; each group is headed by a row with code "0000".
CREATE TABLE CB_NATUREZA_JURIDICA (
    Id_Grupo_Natureza_Juridica TEXT(1)  NOT NULL,
    Co_Natureza_Juridica       TEXT(4)  NOT NULL,
    No_Natureza_Juridica       TEXT(70),
    PRIMARY KEY (Id_Grupo_Natureza_Juridica, Co_Natureza_Juridica)
);
CREATE INDEX CB_NATUREZA_JURIDICA_Codigo ON CB_NATUREZA_JURIDICA (Co_Natureza_Juridica);

-- Economic activities: a row with class "00" and activity "0000000" heads a group, a
-- row with activity "0000000" and another class heads a class.
CREATE TABLE CB_ATIVIDADE_ECONOMICA (
    Co_Grupo     TEXT(1)   NOT NULL,
    Co_Classe    TEXT(2)   NOT NULL,
    Co_Atividade TEXT(7)   NOT NULL,
    No_Atividade TEXT(195),
    PRIMARY KEY (Co_Grupo, Co_Classe, Co_Atividade)
);

CREATE TABLE CB_TIPO_LOGRADOURO (
    Co_Tipo_Logradouro TEXT(2)  NOT NULL PRIMARY KEY,
    No_Tipo_Logradouro TEXT(30)
);

CREATE TABLE CB_TIPO_CONTRIBUINTE (
    Co_Tipo_Contribuinte TEXT(2)  NOT NULL PRIMARY KEY,
    No_Tipo_Contribuinte TEXT(30)
);

CREATE TABLE CB_QUALIFICACAO_SOCIO (
    In_Qualificacao_Socio TEXT(2)   NOT NULL PRIMARY KEY,
    No_Qualificacao_Socio TEXT(100),
    Nu_Ordem              SMALLINT  NOT NULL DEFAULT 0
);

CREATE TABLE CB_QUALIFICACAO_REPRE_LEGAL (
    In_Qualificacao_Repre TEXT(1)   NOT NULL PRIMARY KEY,
    No_Qualificacao_Repre TEXT(100)
);
