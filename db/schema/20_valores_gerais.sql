-- Values of the generic sheets.
--
-- The value table of each generic sheet (one record per period and value column:
-- the key columns, then one "Linha_NN" column per line) is not written here: the
-- builder generates it from the sheet dictionary (tabelas_valores.cpp), so that the
-- dictionary and the tables cannot disagree.

-- The remembered values of the lines whose computed value the user may type over:
-- per declaration and sheet code, one heading row per slot (In_Periodo 0, In_Coluna 0,
-- Va_Transporte = the line number) and one row per slot, period and column. Rows are
-- inserted by position, so the column order is fixed. A slot may have several heading
-- rows, so there is no unique key.
CREATE TABLE TRANSPORTE (
    In_Declaracao INTEGER  NOT NULL REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Ficha      TEXT(4)  NOT NULL,
    Seq_Campo     SMALLINT NOT NULL,
    In_Periodo    SMALLINT NOT NULL,
    In_Coluna     SMALLINT NOT NULL,
    Va_Transporte DOUBLE
);
CREATE INDEX TRANSPORTE_Linha ON TRANSPORTE (In_Declaracao, In_Ficha, Seq_Campo, In_Periodo, In_Coluna);
