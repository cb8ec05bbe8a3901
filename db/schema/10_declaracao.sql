-- The declaration row, its representative row and the four group rows.
--
-- Column order is part of the contract: rows of DECLARACAO are copied by position
-- (columns 62 to the last but one), the backup file writes every column in physical
-- order, and the delivery record of sheet 02 reads the company columns by position.
--
-- Every table keyed by In_Declaracao goes with its DECLARACAO row (ON DELETE CASCADE).
-- The program deletes only the DECLARACAO row of a declaration.

CREATE TABLE DECLARACAO (
    In_Declaracao                   INTEGER PRIMARY KEY AUTOINCREMENT,
    -- Positions 2 to 61: the sixty identification columns, in the order in which a
    -- new row is written.
    Nu_CNPJ                         TEXT(14),
    In_Situacao_Declaracao          TEXT(1),
    In_Evento                       TEXT(1),
    Da_Evento                       TEXT(8),
    In_Retificadora                 TEXT(1) DEFAULT '0',
    Nu_RecDecRetificada             TEXT(12),
    In_Forma_Tributacao             TEXT(1),
    In_Desenquadramento             TEXT(1) DEFAULT '0',
    Da_Desenquadramento             TEXT(8),
    Da_Periodo_Inicial              TEXT(4),
    Da_Periodo_Final                TEXT(4),
    In_Forma_Apuracao               TEXT(1),
    In_Qualificacao_PJ              TEXT(1),
    In_Tipo_Entidade_Imunes_Isentas TEXT(2),
    In_PJ_Sujeita_Aliquota_CSLL_15  TEXT(1) DEFAULT '0',
    In_Optante_RTT                  TEXT(1) DEFAULT '0',
    In_Oper_Exterior                TEXT(1) DEFAULT '0',
    In_Oper_Exterior_Pessoa         TEXT(1) DEFAULT '0',
    In_Doacoes_Eleitorais           TEXT(1) DEFAULT '0',
    In_Lucro_Exploracao             TEXT(1) DEFAULT '0',
    In_Lucro_Exterior               TEXT(1) DEFAULT '0',
    In_Fundos_Clubes                TEXT(1) DEFAULT '0',
    In_Ativo_Exterior               TEXT(1) DEFAULT '0',
    In_Participacao_Coligadas       TEXT(1) DEFAULT '0',
    In_Comercio_Eletronico          TEXT(1) DEFAULT '0',
    In_Royalties_Recebidos          TEXT(1) DEFAULT '0',
    In_Royalties_Pagos              TEXT(1) DEFAULT '0',
    In_Rendimentos_Brasil_Exterior  TEXT(1) DEFAULT '0',
    In_Pagamentos_Brasil_Exterior   TEXT(1) DEFAULT '0',
    In_Inovacao_Tecnologica         TEXT(1) DEFAULT '0',
    In_Capacitacao_Informatica      TEXT(1) DEFAULT '0',
    In_Repes_Recap                  TEXT(1) DEFAULT '0',
    In_Polo_Manaus                  TEXT(1) DEFAULT '0',
    In_AtivRural                    TEXT(1) DEFAULT '0',
    In_Refis                        TEXT(1) DEFAULT '0',
    In_Paes                         TEXT(1) DEFAULT '0',
    In_Isencao_Reducao              TEXT(1) DEFAULT '0',
    In_FinorFinamFunres             TEXT(1) DEFAULT '0',
    In_IPI                          TEXT(1) DEFAULT '0',
    In_Pj_Com_Exportadora           TEXT(1) DEFAULT '0',
    In_Efetuou_Vendas_Exportadora   TEXT(1) DEFAULT '0',
    In_Trimestres_Real              TEXT(4),
    In_Trimestres_Presumido         TEXT(4),
    In_Trimestres_Arbitramento      TEXT(4),
    In_Trimestres_Periodo           TEXT(4),
    In_Periodos_Estimativa          TEXT(4),
    In_Trimestres_Apuracao_IR_CSLL  TEXT(4),
    In_Meses_Real                   TEXT(12),
    In_Meses_Presumido              TEXT(12),
    In_Meses_Arbitramento           TEXT(12),
    In_Meses_Periodo                TEXT(12),
    In_Meses_Apuracao_IR_CSLL       TEXT(12),
    Pri_Trimestre_Periodo           SMALLINT DEFAULT 0,
    Ult_Trimestre_Periodo           SMALLINT DEFAULT 0,
    Pri_Mes_Periodo                 SMALLINT DEFAULT 0,
    Ult_Mes_Periodo                 SMALLINT DEFAULT 0,
    Pri_Trimestre_Arbitramento      SMALLINT DEFAULT 0,
    -- The two counts are stored as the texts the new row is given (one digit, two
    -- digits); the open-declaration record reads them through their text form.
    In_Qtd_Trimestres_Periodo       TEXT(1),
    In_Qtd_Meses_Periodo            TEXT(2),
    -- A 32-bit column: it holds 999, and a restore from a backup copy takes a 32-bit
    -- value from the copy only while the new row still holds 0, so the marker 1 of a
    -- row being restored is never overwritten by the copy's 0.
    In_Operacao                     INTEGER NOT NULL DEFAULT 0,
    -- Positions 62 on: the company columns of sheet 02, in the order of its delivery
    -- record (its fields are read from these columns by position).
    No_Nome_Empresarial             TEXT(150),
    Co_Natureza_Juridica            TEXT(4),
    Co_Atividade_Economica          TEXT(7),
    Co_Tipo_Logradouro              TEXT(2),
    No_Logradouro                   TEXT(150),
    Nu_Numero                       TEXT(6),
    No_Complemento                  TEXT(50),
    No_Bairro                       TEXT(50),
    Co_UF_Logradouro                TEXT(2),
    Co_Municipio                    TEXT(4),
    Nu_CEP_UF_Logradouro            TEXT(8),
    Nu_DDD_Logradouro               TEXT(4),
    Nu_Telefone                     TEXT(8),
    Nu_DDD_Fax                      TEXT(4),
    Nu_Fax                          TEXT(8),
    Nu_Caixa_Postal                 TEXT(6),
    Co_UF_Caixa_Postal              TEXT(2),
    Nu_CEP_Caixa_Postal             TEXT(8),
    No_Email                        TEXT(115),
    Va_RBT                          DOUBLE DEFAULT 0,
    In_Importacao                   TEXT(1) DEFAULT '0',
    -- Last, so that the copy of a declaration (positions 62 to the last but one)
    -- never carries another row's operation marker.
    In_Decla_Excluida               INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX DECLARACAO_Marcadores ON DECLARACAO (In_Operacao, In_Decla_Excluida);
CREATE INDEX DECLARACAO_Identidade ON DECLARACAO (Nu_CNPJ, In_Situacao_Declaracao, In_Retificadora);

-- The representative and the person responsible for the declaration (sheet 03), one
-- row per declaration; the columns after the key follow the delivery record of 03.
CREATE TABLE REPRESENTANTE_RESPONSAVEL (
    In_Declaracao                   INTEGER NOT NULL PRIMARY KEY
                                    REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    No_Representante                TEXT(150),
    Nu_CPF_Representante            TEXT(11),
    Nu_DDD_Telefone_Representante   TEXT(4),
    Nu_Telefone_Representante       TEXT(8),
    Nu_Ramal_Representante          TEXT(5),
    Nu_DDD_Fax_Representante        TEXT(4),
    Nu_Fax_Representante            TEXT(8),
    No_Email_Representante          TEXT(115),
    No_Responsavel                  TEXT(150),
    Nu_CPF_Responsavel              TEXT(11),
    Nu_CRC_Responsavel              TEXT(15),
    Co_UF_CRC_Responsavel           TEXT(2),
    Nu_DDD_Telefone_Responsavel     TEXT(4),
    Nu_Telefone_Responsavel         TEXT(8),
    Nu_Ramal_Responsavel            TEXT(5),
    Nu_DDD_Fax_Responsavel          TEXT(4),
    Nu_Fax_Responsavel              TEXT(8),
    No_Email_Responsavel            TEXT(115)
);

-- Group rows: one per declaration, holding only the declaration.
CREATE TABLE GRUPO_IRPJ (
    In_Declaracao INTEGER NOT NULL PRIMARY KEY
                  REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE
);
CREATE TABLE GRUPO_INFO (
    In_Declaracao INTEGER NOT NULL PRIMARY KEY
                  REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE
);
CREATE TABLE GRUPO_INFO_2 (
    In_Declaracao INTEGER NOT NULL PRIMARY KEY
                  REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE
);
CREATE TABLE GRUPO_INFO_PREV (
    In_Declaracao INTEGER NOT NULL PRIMARY KEY
                  REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE
);
