-- The sheet dictionary: every sheet, line, text, formula, transport, mask and
-- delivery-file field of the declaration is a row of these five tables.
-- Column order matters: the sheet table is loaded into memory by position.

CREATE TABLE DIC_PASTAS (
    Nu_Pasta SMALLINT NOT NULL PRIMARY KEY,
    No_Pasta TEXT(50) NOT NULL
);

CREATE TABLE DIC_FICHAS (
    Nu_Ficha                   TEXT(5)   NOT NULL PRIMARY KEY,
    In_Mensal_Trimestral_Anual TEXT(2),
    No_Descricao               TEXT(150),
    No_Descricao_Impressao     TEXT(150),
    Nu_Pasta                   SMALLINT  NOT NULL DEFAULT 0,
    Nu_Max_Colunas             SMALLINT  NOT NULL DEFAULT 0,
    Nu_Max_Linhas              SMALLINT  NOT NULL DEFAULT 0,
    Nu_Pri_Col_Captacaocol1    SMALLINT  NOT NULL DEFAULT 0,
    Nu_Ult_Col_Captacaocol1    SMALLINT  NOT NULL DEFAULT 0,
    Nu_Pri_Lin_Util_col1       SMALLINT  NOT NULL DEFAULT 0,
    Nu_Ult_Lin_Util_col1       SMALLINT  NOT NULL DEFAULT 0,
    Nu_Pri_Lin_Foco_col1       SMALLINT  NOT NULL DEFAULT 0,
    Nu_Pri_Col_Captacaocol2    SMALLINT  NOT NULL DEFAULT 0,
    Nu_Ult_Col_Captacaocol2    SMALLINT  NOT NULL DEFAULT 0,
    Nu_Pri_Lin_Util_col2       SMALLINT  NOT NULL DEFAULT 0,
    Nu_Ult_Lin_Util_col2       SMALLINT  NOT NULL DEFAULT 0,
    Nu_Pri_Lin_Foco_col2       SMALLINT  NOT NULL DEFAULT 0,
    Nu_Pri_Col_Captacaocol3    SMALLINT  NOT NULL DEFAULT 0,
    Nu_Ult_Col_Captacaocol3    SMALLINT  NOT NULL DEFAULT 0,
    Nu_Pri_Lin_Util_col3       SMALLINT  NOT NULL DEFAULT 0,
    Nu_Ult_Lin_Util_col3       SMALLINT  NOT NULL DEFAULT 0,
    Nu_Pri_Lin_Foco_col3       SMALLINT  NOT NULL DEFAULT 0,
    Ds_Cabec_Col1              TEXT(100),
    Ds_Cabec_Col2              TEXT(100),
    Ds_Cabec_Col3              TEXT(100),
    No_Tabela                  TEXT(64),
    Nu_Tamanho_Registro        SMALLINT  NOT NULL DEFAULT 0,
    Nu_Pri_Cpo_Tabela          SMALLINT  NOT NULL DEFAULT 0,
    Nu_Ult_Cpo_Tabela          SMALLINT  NOT NULL DEFAULT 0,
    Nu_Pri_Cpo_Layout          SMALLINT  NOT NULL DEFAULT 0,
    Nu_Ult_Cpo_Layout          SMALLINT  NOT NULL DEFAULT 0,
    Nu_Qtd_Colunas             SMALLINT  NOT NULL DEFAULT 0
);

CREATE TABLE DIC_LINHAS (
    Nu_Ficha             TEXT(5)   NOT NULL,
    Nu_Linha_Corrida     SMALLINT  NOT NULL,
    In_Tipo_Apresentacao SMALLINT  NOT NULL DEFAULT 0,
    Nu_item              SMALLINT  NOT NULL DEFAULT 0,
    No_Descricao         TEXT(255),
    Co_Simbolo           SMALLINT  NOT NULL DEFAULT 0,
    In_Captacao_Col1     SMALLINT  NOT NULL DEFAULT 6,
    In_Captacao_Col2     SMALLINT  NOT NULL DEFAULT 6,
    In_Captacao_Col3     SMALLINT  NOT NULL DEFAULT 6,
    In_Valor_Col1        SMALLINT  NOT NULL DEFAULT 0,
    In_Valor_Col2        SMALLINT  NOT NULL DEFAULT 0,
    In_Valor_Col3        SMALLINT  NOT NULL DEFAULT 0,
    Co_Mascara_VCol1     SMALLINT  NOT NULL DEFAULT 0,
    Co_Mascara_VCol2     SMALLINT  NOT NULL DEFAULT 0,
    Co_Mascara_VCol3     SMALLINT  NOT NULL DEFAULT 0,
    Co_Mascara_ICol1     SMALLINT  NOT NULL DEFAULT 0,
    Co_Mascara_ICol2     SMALLINT  NOT NULL DEFAULT 0,
    Co_Mascara_ICol3     SMALLINT  NOT NULL DEFAULT 0,
    Ds_Total_Col1        TEXT,
    Ds_Total_Col2        TEXT,
    Ds_Total_Col3        TEXT,
    Ds_Transp_Col1       TEXT(255),
    Ds_Transp_Col2       TEXT(255),
    Ds_Transp_Col3       TEXT(255),
    Nu_Ordem_Layout      SMALLINT  NOT NULL DEFAULT 0,
    Nu_Pos_Inicial       SMALLINT  NOT NULL DEFAULT 0,
    Nu_Pos_Final         SMALLINT  NOT NULL DEFAULT 0,
    Nu_Tamanho           SMALLINT  NOT NULL DEFAULT 0,
    Co_FormatoCol1       SMALLINT  NOT NULL DEFAULT 0,
    Co_FormatoCol2       SMALLINT  NOT NULL DEFAULT 0,
    Co_FormatoCol3       SMALLINT  NOT NULL DEFAULT 0,
    PRIMARY KEY (Nu_Ficha, Nu_Linha_Corrida)
);

CREATE TABLE DIC_SIMBOLO (
    Co_Simbolo SMALLINT NOT NULL PRIMARY KEY,
    No_Simbolo TEXT(10)
);

CREATE TABLE DIC_MASCARA (
    Co_Mascara SMALLINT NOT NULL PRIMARY KEY,
    No_Mascara TEXT(50)
);
