/* Commitments of 2013: ordinary (OR), estimated (ES) and global (GL) ones, an advance (AD) and the
   return of its balance (DA), reinforcements (REFORCO = 'S'), annulments (negative amounts), a
   reservation (RD) with its cancellation, which the files leave out, and the commitments of the
   extra-budgetary records. Keys: 1-99 city hall, 101-199 chamber, 201-299 health fund; NEMPG
   counts each entity's commitments in date order.

   Columns: PKEMP, PKEMPA, NEMPG, DATAE, VADEM, REFORCO, TPEM, TPEM_RESTO, FICHA, CODLO_ANT,
   CFPRO_ANT, CATEC, VINGRUPO, VINCODIGO, CODIF, PRODU, LICIT, NUMLIC, CONTRATO, CONVENIO, CODOBRA */

/* ---------------------------------------------------------------- city hall */
INSERT INTO DESPES VALUES (1, NULL, 1, '2013-01-02', 420000.00, 'N', 'ES', NULL, 1, NULL, NULL, '3.1.90.11.00', '001', '001', 8,
  'Folha de pagamento do Gabinete do Prefeito - exercício de 2013', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (2, NULL, 2, '2013-01-02', 960000.00, 'N', 'ES', NULL, 3, NULL, NULL, '3.1.90.11.00', '001', '001', 8,
  'Folha de pagamento da Secretaria de Administração - exercício de 2013', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (3, NULL, 3, '2013-01-02', 180000.00, 'N', 'ES', NULL, 4, NULL, NULL, '3.1.90.13.00', '001', '001', 9,
  'Contribuição patronal ao regime geral de previdência - exercício de 2013', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (4, NULL, 4, '2013-01-02', 1800000.00, 'N', 'ES', NULL, 8, NULL, NULL, '3.1.90.11.00', '003', '060', 8,
  'Folha de pagamento do magistério - FUNDEB 60% - exercício de 2013', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (5, NULL, 8, '2013-01-03', 96000.00, 'N', 'ES', NULL, 5, NULL, NULL, '3.3.90.39.43', '001', '001', 1,
  'Fornecimento de energia elétrica aos prédios públicos - exercício de 2013', 'INEXIGIBILIDADE', NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (6, NULL, 9, '2013-01-07', 240000.00, 'N', 'GL', NULL, 12, NULL, NULL, '3.3.90.39.78', '001', '001', 17,
  'Serviços de limpeza pública e coleta de lixo - contrato 0012/2013', 'CONCORRÊNCIA PÚBLICA Nº 001/2013', 1, '0012', NULL, NULL);
INSERT INTO DESPES VALUES (7, NULL, 10, '2013-01-10', 300000.00, 'N', 'GL', NULL, 10, NULL, NULL, '3.3.90.39.99', '003', '040', 12,
  'Transporte escolar dos alunos da zona rural - contrato 0015/2013', 'PREGÃO PRESENCIAL Nº 002/2013', 2, '0015', NULL, NULL);
INSERT INTO DESPES VALUES (8, NULL, 12, '2013-01-15', 4850.00, 'N', 'OR', NULL, 2, NULL, NULL, '3.3.90.30.16', '001', '001', 3,
  'Aquisição de material de expediente para o Gabinete', 'CONVITE Nº 003/2013', 3, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (9, NULL, 13, '2013-01-21', 540.00, 'N', 'OR', NULL, 6, NULL, NULL, '3.3.90.14.00', '001', '001', 7,
  'Diárias - viagem a Palmas para capacitação no sistema de convênios', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (10, NULL, 14, '2013-01-28', 2000.00, 'N', 'AD', NULL, 2, NULL, NULL, '3.3.90.30.99', '001', '001', 7,
  'Suprimento de fundos para despesas miúdas de pronto pagamento do Gabinete', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (11, NULL, 15, '2013-02-05', 90000.00, 'N', 'GL', NULL, 9, NULL, NULL, '3.3.90.30.07', '002', '001', 14,
  'Aquisição de gêneros alimentícios para a merenda escolar', 'PREGÃO ELETRÔNICO Nº 004/2013', 4, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (12, NULL, 16, '2013-02-14', 450000.00, 'N', 'OR', NULL, 11, NULL, NULL, '4.4.90.51.00', '002', '001', 4,
  'Construção da creche municipal do Setor Buritis - 1ª etapa', 'TOMADA DE PREÇOS Nº 005/2013', 5, '0018', NULL, 1);
INSERT INTO DESPES VALUES (13, NULL, 17, '2013-02-20', 38500.00, 'N', 'OR', NULL, 17, NULL, NULL, '3.3.90.30.99', '001', '001', 16,
  'Aquisição de lonas, colchões e kits de higiene para os desabrigados da enchente', 'DISPENSA DE LICITAÇÃO - EMERGÊNCIA', NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (14, 10, 18, '2013-02-25', -420.00, 'N', 'DA', NULL, 2, NULL, NULL, '3.3.90.30.99', '001', '001', 7,
  'Devolução do saldo não aplicado do suprimento de fundos', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (15, NULL, 19, '2013-03-01', 30000.00, 'N', 'OR', NULL, 14, NULL, NULL, '3.3.50.43.00', '006', '001', 15,
  'Subvenção social para o atendimento às pessoas com deficiência', '', NULL, NULL, 1, NULL);
INSERT INTO DESPES VALUES (16, NULL, 20, '2013-03-11', 24000.00, 'N', 'OR', NULL, 7, NULL, NULL, '3.3.90.36.00', '001', '001', 6,
  'Serviços de assessoria contábil - março a dezembro', 'INEXIGIBILIDADE Nº 001/2013', NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (17, 8, 21, '2013-03-18', -350.00, 'N', 'OR', NULL, 2, NULL, NULL, '3.3.90.30.16', '001', '001', 3,
  'Anulação do saldo do empenho de material de expediente', 'CONVITE Nº 003/2013', 3, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (18, NULL, 22, '2013-04-02', 380000.00, 'N', 'OR', NULL, 13, NULL, NULL, '4.4.90.51.00', '007', '001', 4,
  'Pavimentação asfáltica da Rua 7 e da Av. Tocantins - convênio estadual', 'CONCORRÊNCIA Nº 006/2013', 6, '0021', 2, 2);
INSERT INTO DESPES VALUES (19, 5, 23, '2013-04-15', 12000.00, 'S', 'ES', NULL, 5, NULL, NULL, '3.3.90.39.43', '001', '001', 1,
  'Reforço do empenho de energia elétrica', 'INEXIGIBILIDADE', NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (20, NULL, 24, '2013-05-06', 36000.00, 'N', 'GL', NULL, 15, NULL, NULL, '3.3.90.32.00', '001', '001', 16,
  'Aquisição de cestas básicas para famílias em vulnerabilidade social', 'PREGÃO PRESENCIAL Nº 007/2013', 7, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (21, NULL, 25, '2013-06-10', 40000.00, 'N', 'RD', NULL, 12, NULL, NULL, '3.3.90.39.78', '001', '001', 17,
  'Reserva de dotação para o aditivo do contrato de limpeza pública', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (22, 21, 26, '2013-06-20', -40000.00, 'N', 'RD', NULL, 12, NULL, NULL, '3.3.90.39.78', '001', '001', 17,
  'Cancelamento da reserva de dotação', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (23, NULL, 27, '2013-07-08', 12000.00, 'N', 'OR', NULL, 2, NULL, NULL, '3.3.90.30.01', '001', '001', 2,
  'Combustível para os veículos do Gabinete - julho a dezembro', 'PREGÃO PRESENCIAL Nº 008/2013', 8, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (24, NULL, 28, '2013-08-12', 1080.00, 'N', 'OR', NULL, 6, NULL, NULL, '3.3.90.14.00', '001', '001', 7,
  'Diárias - participação no congresso estadual de municípios', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (25, NULL, 29, '2013-09-23', 28400.00, 'N', 'OR', NULL, 9, NULL, NULL, '3.3.90.30.99', '002', '001', 3,
  'Aquisição de material didático para as escolas municipais', 'CONVITE Nº 009/2013', 9, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (26, NULL, 30, '2013-11-11', 9600.00, 'N', 'OR', NULL, 5, NULL, NULL, '3.3.90.39.17', '001', '001', 18,
  'Manutenção preventiva dos computadores da Prefeitura', 'Carta-convite', NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (27, 7, 31, '2013-12-09', -30000.00, 'N', 'GL', NULL, 10, NULL, NULL, '3.3.90.39.99', '003', '040', 12,
  'Anulação da parcela de dezembro do transporte escolar', 'PREGÃO PRESENCIAL Nº 002/2013', 2, '0015', NULL, NULL);
INSERT INTO DESPES VALUES (28, NULL, 5, '2013-01-02', 349800.00, 'N', 'OR', NULL, 90, NULL, NULL, NULL, '001', '001', 9,
  'Recolhimento do INSS retido dos servidores - exercício de 2013', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (29, NULL, 6, '2013-01-02', 1080000.00, 'N', 'OR', NULL, 92, NULL, NULL, NULL, '001', '001', 10,
  'Repasse do duodécimo à Câmara Municipal - exercício de 2013', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (30, NULL, 7, '2013-01-02', 702000.00, 'N', 'OR', NULL, 93, NULL, NULL, NULL, '004', '015', 11,
  'Repasse ao Fundo Municipal de Saúde - aplicação mínima em saúde', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (31, NULL, 11, '2013-01-10', 15300.00, 'N', 'OR', 'OR', 91, NULL, NULL, NULL, '001', '001', 4,
  'Pagamento de restos a pagar processados de 2012 - medição final da quadra poliesportiva', NULL, NULL, NULL, NULL, NULL);

/* ---------------------------------------------------------------- chamber */
INSERT INTO DESPES VALUES (101, NULL, 1, '2013-01-02', 720000.00, 'N', 'ES', NULL, 101, NULL, NULL, '3.1.90.11.00', '001', '001', 19,
  'Subsídios dos vereadores e folha dos servidores da Câmara - exercício de 2013', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (102, NULL, 2, '2013-01-02', 150000.00, 'N', 'ES', NULL, 102, NULL, NULL, '3.1.90.13.00', '001', '001', 9,
  'Contribuição patronal ao regime geral de previdência - exercício de 2013', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (103, NULL, 4, '2013-01-15', 6800.00, 'N', 'OR', NULL, 104, NULL, NULL, '3.3.90.30.16', '001', '001', 3,
  'Aquisição de material de expediente e de limpeza para a Câmara', 'CONVITE Nº 001/2013', 10, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (104, NULL, 5, '2013-02-04', 1350.00, 'N', 'OR', NULL, 103, NULL, NULL, '3.3.90.14.00', '001', '001', 20,
  'Diárias - vereador em audiência na Assembleia Legislativa', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (105, NULL, 6, '2013-03-06', 18000.00, 'N', 'GL', NULL, 105, NULL, NULL, '3.3.90.39.58', '001', '001', 21,
  'Serviços de telefonia fixa e internet - março a dezembro', 'INEXIGIBILIDADE', NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (106, NULL, 7, '2013-05-20', 14700.00, 'N', 'OR', NULL, 106, NULL, NULL, '4.4.90.52.35', '001', '001', 18,
  'Aquisição de três microcomputadores para a secretaria da Câmara', 'PREGÃO PRESENCIAL Nº 002/2013', 11, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (107, NULL, 8, '2013-07-22', 2480.00, 'N', 'OR', NULL, 105, NULL, NULL, '3.3.90.39.99', '001', '001', 22,
  'Passagens aéreas Palmas-Brasília-Palmas para a marcha dos vereadores', 'DISPENSA DE LICITAÇÃO', NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (108, NULL, 3, '2013-01-02', 79200.00, 'N', 'OR', NULL, 190, NULL, NULL, NULL, '001', '001', 9,
  'Recolhimento do INSS retido dos vereadores e servidores - exercício de 2013', NULL, NULL, NULL, NULL, NULL);

/* ---------------------------------------------------------------- health fund */
INSERT INTO DESPES VALUES (201, NULL, 1, '2013-01-02', 540000.00, 'N', 'ES', NULL, 201, NULL, NULL, '3.1.90.11.00', '004', '015', 23,
  'Folha de pagamento das equipes de saúde da família - exercício de 2013', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (202, NULL, 3, '2013-01-14', 150000.00, 'N', 'GL', NULL, 202, NULL, NULL, '3.3.90.30.09', '005', '001', 5,
  'Aquisição de medicamentos da farmácia básica', 'PREGÃO ELETRÔNICO Nº 001/2013', 12, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (203, NULL, 4, '2013-02-01', 25000.00, 'N', 'OR', NULL, 204, NULL, NULL, '3.3.90.36.00', '004', '015', 24,
  'Plantões médicos na unidade de saúde - fevereiro a julho', 'INEXIGIBILIDADE', NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (204, NULL, 5, '2013-03-18', 7900.00, 'N', 'OR', NULL, 203, NULL, NULL, '3.3.90.39.17', '004', '015', 25,
  'Manutenção corretiva dos equipamentos odontológicos', 'DISPENSA DE LICITAÇÃO', NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (205, 202, 6, '2013-05-10', 20000.00, 'S', 'GL', NULL, 202, NULL, NULL, '3.3.90.30.09', '005', '001', 5,
  'Reforço do empenho de medicamentos da farmácia básica', 'PREGÃO ELETRÔNICO Nº 001/2013', 12, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (206, NULL, 7, '2013-06-03', 118000.00, 'N', 'OR', NULL, 206, NULL, NULL, '4.4.90.52.52', '004', '015', 13,
  'Aquisição de ambulância tipo A - simples remoção', 'PREGÃO PRESENCIAL Nº 003/2013', 13, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (207, NULL, 8, '2013-08-26', 5600.00, 'N', 'OR', NULL, 205, NULL, NULL, '3.3.90.30.99', '005', '001', 5,
  'Material para a campanha de vacinação contra a gripe', 'DISPENSA DE LICITAÇÃO', NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (208, 203, 9, '2013-10-14', -5000.00, 'N', 'OR', NULL, 204, NULL, NULL, '3.3.90.36.00', '004', '015', 24,
  'Anulação dos plantões de julho, não realizados', 'INEXIGIBILIDADE', NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (209, NULL, 2, '2013-01-02', 59400.00, 'N', 'OR', NULL, 290, NULL, NULL, NULL, '004', '015', 9,
  'Recolhimento do INSS retido dos servidores do Fundo - exercício de 2013', NULL, NULL, NULL, NULL, NULL);

COMMIT;
