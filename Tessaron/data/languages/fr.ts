<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AccountCore</name>
    <message>
        <source>drawer_menu_account_connection_status_cleared</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_progress</source>
        <translation>Connexion…</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_failed</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_refreshing</source>
        <translation>Actualisation…</translation>
    </message>
    <message>
        <source>manage_account_status_cleared_summary</source>
        <translation>Compte désactivé, vous ne recevrez ni appels ni messages.</translation>
    </message>
    <message>
        <source>manage_account_status_connected_summary</source>
        <translation>Vous êtes en ligne et joignable.</translation>
    </message>
    <message>
        <source>manage_account_status_failed_summary</source>
        <translation>Erreur de connexion, vérifiez vos paramètres.</translation>
    </message>
</context>
<context>
    <name>AccountModel</name>
    <message>
        <source>set_server_address_failed_error_message</source>
        <translation>Impossible de définir l'adresse du serveur à partir de %1</translation>
    </message>
    <message>
        <source>set_outbound_proxy_uri_failed_error_message</source>
        <translation>Impossible de définir le proxy sortant à partir de l'adresse %1. Vérifiez qu'elle suit le format : sip:host&gt;:&lt;port&gt;;transport=&lt;transport&gt; (:&lt;port&gt; est facultatif)</translation>
    </message>
    <message>
        <source>set_mwi_server_address_failed_error_message</source>
        <translation>Impossible de définir l'adresse du serveur de messagerie vocale à partir de %1</translation>
    </message>
    <message>
        <source>set_conference_factory_address_failed_error_message</source>
        <translation>Impossible de définir l'adresse du serveur de conversations à partir de %1</translation>
    </message>
    <message>
        <source>set_audio_conference_factory_address_failed_error_message</source>
        <translation>Impossible de définir l'adresse du serveur de réunions à partir de %1</translation>
    </message>
    <message>
        <source>set_voicemail_address_failed_error_message</source>
        <translation>Impossible de définir l'adresse de messagerie vocale à partir de %1</translation>
    </message>
</context>
<context>
    <name>App</name>
    <message>
        <source>application_description</source>
        <translation>Un vidéophone SIP libre et open source.</translation>
    </message>
    <message>
        <source>command_line_arg_order</source>
        <translation>Envoyer un ordre à l&apos;application par la ligne de commande</translation>
    </message>
    <message>
        <source>command_line_option_show_help</source>
        <translation>Afficher cette aide</translation>
    </message>
    <message>
        <source>command_line_option_show_app_version</source>
        <translation>Afficher la version de l&apos;application</translation>
    </message>
    <message>
        <source>command_line_option_config_to_fetch</source>
        <translation>Indiquer le fichier de configuration tessaron à récupérer. Il sera fusionné avec la configuration actuelle.</translation>
    </message>
    <message>
        <source>command_line_option_config_to_fetch_arg</source>
        <translation>URL, chemin ou fichier</translation>
    </message>
    <message>
        <source>command_line_option_minimized</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>command_line_option_log_to_stdout</source>
        <translation>Écrire des informations de débogage sur la sortie standard</translation>
    </message>
    <message>
        <source>command_line_option_print_app_logs_only</source>
        <translation>N&apos;afficher que les journaux de l&apos;application</translation>
    </message>
    <message>
        <source>hide_action</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>show_action</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>check_for_update</source>
        <translation>Rechercher une mise à jour</translation>
    </message>
    <message>
        <source>quit_action</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>info_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>info_popup_configuration_failed_message</source>
        <translation>La configuration distante a échoué : %1</translation>
    </message>
    <message>
        <source>remote_provisioning_dialog</source>
        <translation>Voulez-vous télécharger et appliquer la configuration distante depuis cette adresse ?</translation>
    </message>
    <message>
        <source>info_popup_new_version_download_label</source>
        <translation>Téléchargez-la !</translation>
    </message>
    <message>
        <source>info_popup_new_version_available_title</source>
        <translation>Nouvelle version disponible !</translation>
    </message>
    <message>
        <source>info_popup_new_version_available_message</source>
        <translation>Une nouvelle version d&apos;Orvane (%1) est disponible. %2</translation>
    </message>
    <message>
        <source>info_popup_error_checking_update</source>
        <translation>Une erreur est survenue lors de la recherche de mise à jour. Veuillez réessayer plus tard ou contacter l&apos;assistance.</translation>
    </message>
    <message>
        <source>info_popup_version_up_to_date_title</source>
        <translation>À jour</translation>
    </message>
    <message>
        <source>info_popup_version_up_to_date_message</source>
        <translation>Votre version est à jour</translation>
    </message>
    <message>
        <source>configuration_error_detail</source>
        <translation>injoignable</translation>
    </message>
</context>
<context>
    <name>CoreModel</name>
    <message>
        <source>fetching_config_empty_path_failure_error_message</source>
        <translation>Impossible d&apos;obtenir le chemin du fichier de configuration à récupérer</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>information_popup_connexion_succeed_title</source>
        <translation>Connexion réussie</translation>
    </message>
    <message>
        <source>dialog_confirm</source>
        <translation>Confirmer</translation>
    </message>
    <message>
        <source>dialog_cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>media_encryption_none</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>media_encryption_srtp</source>
        <translation>SRTP</translation>
    </message>
    <message>
        <source>media_encryption_post_quantum</source>
        <translation>ZRTP post-quantique</translation>
    </message>
    <message>
        <source>media_encryption_dtls</source>
        <translation>DTLS</translation>
    </message>
    <message>
        <source>message_state_idle</source>
        <translation>inactif</translation>
    </message>
    <message>
        <source>message_state_in_progress</source>
        <translation>envoi en cours</translation>
    </message>
    <message>
        <source>message_state_delivered</source>
        <translation>envoyé</translation>
    </message>
    <message>
        <source>message_state_not_delivered</source>
        <translation>erreur</translation>
    </message>
    <message>
        <source>message_state_file_transfer_error</source>
        <translation>impossible d&apos;obtenir le fichier du serveur</translation>
    </message>
    <message>
        <source>message_state_file_transfer_done</source>
        <translation>le transfert de fichier a réussi</translation>
    </message>
    <message>
        <source>message_state_delivered_to_user</source>
        <translation>reçu</translation>
    </message>
    <message>
        <source>message_state_displayed</source>
        <translation>lu</translation>
    </message>
    <message>
        <source>message_state_file_transfer__in_progress</source>
        <translation>transfert de fichier en cours</translation>
    </message>
    <message>
        <source>message_state_pending_delivery</source>
        <translation>en attente d&apos;envoi</translation>
    </message>
    <message>
        <source>message_state_file_transfer_cancelling</source>
        <translation>transfert de fichier annulé</translation>
    </message>
    <message>
        <source>outgoing</source>
        <translation>Sortant</translation>
    </message>
    <message>
        <source>incoming</source>
        <translation>Entrant</translation>
    </message>
    <message>
        <source>conference_layout_active_speaker</source>
        <translation>Intervenant actif</translation>
    </message>
    <message>
        <source>conference_layout_grid</source>
        <translation>Mosaïque</translation>
    </message>
    <message>
        <source>conference_layout_audio_only</source>
        <translation>Audio uniquement</translation>
    </message>
</context>
<context>
    <name>SettingsMenuItem</name>
    <message>
        <source>setting_tab_accessible_name</source>
        <translation>Paramètres %1</translation>
    </message>
</context>
<context>
    <name>ThemeModeSetting</name>
    <message>
        <source>Light</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Sombre</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>today</source>
        <translation>Aujourd&apos;hui</translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>Hier</translation>
    </message>
    <message numerus="yes">
        <source>number_of_years</source>
        <translation>
            <numerusform>un an</numerusform>
            <numerusform>%n ans</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>number_of_month</source>
        <translation>
            <numerusform>un mois</numerusform>
            <numerusform>%n mois</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>number_of_weeks</source>
        <translation>
            <numerusform>une semaine</numerusform>
            <numerusform>%n semaines</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>number_of_days</source>
        <translation>
            <numerusform>un jour</numerusform>
            <numerusform>%n jours</numerusform>
        </translation>
    </message>
    <message>
        <source>duration_tomorrow</source>
        <translation>Demain</translation>
    </message>
    <message numerus="yes">
        <source>duration_number_of_days</source>
        <translation>
            <numerusform>%n jour</numerusform>
            <numerusform>%n jours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nMinute</source>
        <translation>
            <numerusform>%n minute</numerusform>
            <numerusform>%n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nHour</source>
        <translation>
            <numerusform>%n heure</numerusform>
            <numerusform>%n heures</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nDay</source>
        <translation>
            <numerusform>%n jour</numerusform>
            <numerusform>%n jours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nWeek</source>
        <translation>
            <numerusform>%n semaine</numerusform>
            <numerusform>%n semaines</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nSeconds</source>
        <translation>
            <numerusform>%n seconde</numerusform>
            <numerusform>%n secondes</numerusform>
        </translation>
    </message>
    <message>
        <source>contact_presence_status_available</source>
        <translation>Disponible</translation>
    </message>
    <message>
        <source>contact_presence_status_busy</source>
        <translation>Occupé</translation>
    </message>
    <message>
        <source>contact_presence_status_do_not_disturb</source>
        <translation>Ne pas déranger</translation>
    </message>
    <message>
        <source>contact_presence_status_offline</source>
        <translation>Hors ligne</translation>
    </message>
    <message>
        <source>contact_presence_status_away</source>
        <translation>Inactif/Absent</translation>
    </message>
    <message>
        <source>call_zrtp_token_verification_possible_characters</source>
        <translation>ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789</translation>
    </message>
</context>
<context>
    <name>utils</name>
    <message>
        <source>download_codec</source>
        <translation>Télécharger le codec %1 (%2) ?</translation>
    </message>
    <message>
        <source>codec_install</source>
        <translation>Installation du codec</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Succès</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_codec_install_success_text</source>
        <translation>Le codec a été installé.</translation>
    </message>
    <message>
        <source>information_popup_codec_install_error_text</source>
        <translation>Le codec n&apos;a pas pu être installé.</translation>
    </message>
    <message>
        <source>information_popup_codec_save_error_text</source>
        <translation>Le codec n&apos;a pas pu être enregistré.</translation>
    </message>
    <message>
        <source>information_popup_codec_download_error_text</source>
        <translation>Le codec n&apos;a pas pu être téléchargé.</translation>
    </message>
    <message>
        <source>loading_popup_codec_install_progress</source>
        <translation>Téléchargement en cours…</translation>
    </message>
</context>
</TS>
