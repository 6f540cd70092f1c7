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
    <name>AccountDeviceList</name>
    <message>
        <source>manage_account_no_device_found_error_message</source>
        <translation>Erreur lors de la récupération des appareils</translation>
    </message>
</context>
<context>
    <name>AccountManager</name>
    <message>
        <source>assistant_account_creation_no_service_url</source>
        <translation>La création de compte n&apos;est pas disponible : aucune adresse de service de gestion des comptes n&apos;est configurée (paramètre %1).</translation>
    </message>
    <message>
        <source>assistant_account_creation_validation_timeout</source>
        <translation>Le compte n&apos;a pas été validé à temps dans le navigateur. Veuillez recommencer.</translation>
    </message>
    <message>
        <source>assistant_account_login_already_connected_error</source>
        <translation>Le compte est déjà connecté</translation>
    </message>
    <message>
        <source>assistant_account_login_proxy_address_error</source>
        <translation>Impossible de créer l&apos;adresse du proxy. Veuillez vérifier le nom de domaine.</translation>
    </message>
    <message>
        <source>assistant_account_login_address_configuration_error</source>
        <translation>Impossible de configurer l&apos;adresse : `%1`.</translation>
    </message>
    <message>
        <source>assistant_account_login_registrar_uri_error</source>
        <translation>L&apos;URI du registrar est invalide. Veuillez vérifier qu&apos;elle respecte le format suivant : sip:host&gt;:&lt;port&gt;;transport=&lt;transport&gt; (:&lt;port&gt; est facultatif)</translation>
    </message>
    <message>
        <source>assistant_account_login_outbound_proxy_uri_error</source>
        <translation>L&apos;URI du proxy sortant est invalide. Veuillez vérifier qu&apos;elle respecte le format suivant : sip:host&gt;:&lt;port&gt;;transport=&lt;transport&gt; (:&lt;port&gt; est facultatif)</translation>
    </message>
    <message>
        <source>assistant_account_login_params_configuration_error</source>
        <translation>Impossible de configurer les paramètres du compte.</translation>
    </message>
    <message>
        <source>assistant_account_add_error</source>
        <translation>Impossible d&apos;ajouter le compte.</translation>
    </message>
    <message>
        <source>assistant_account_login_forbidden_error</source>
        <translation>Le nom d&apos;utilisateur et le mot de passe ne correspondent pas</translation>
    </message>
    <message>
        <source>assistant_account_login_error</source>
        <translation>Erreur lors de la connexion</translation>
    </message>
    <message>
        <source>assistant_account_link_address_error</source>
        <translation>L&apos;adresse `%1` donnée par le service est inutilisable.</translation>
    </message>
    <message>
        <source>assistant_account_login_no_answer_error</source>
        <translation>Le serveur ne répond pas. Vérifiez son adresse, le transport et votre réseau.</translation>
    </message>
    <message>
        <source>assistant_account_login_unresolved_error</source>
        <translation>Le nom de serveur %1 est introuvable. Vérifiez le domaine ou l&apos;adresse du registrar.</translation>
    </message>
</context>
<context>
    <name>AccountModel</name>
    <message>
        <source>set_turn_server_failed_error_message</source>
        <translation>Impossible de définir le serveur TURN %1 : écrivez turn:hôte[:port] (UDP) ou turns:hôte[:port] (TLS), sans paramètres tels que ?transport= (le schéma choisit le transport)</translation>
    </message>
    <message>
        <source>set_turn_password_without_user_error_message</source>
        <translation>Impossible de conserver le mot de passe TURN : le nom d'utilisateur TURN manque</translation>
    </message>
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
        <source>mark_all_read_action</source>
        <translation>Tout marquer comme lu</translation>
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
    <name>CallModel</name>
    <message>
        <source>call_error_no_response_toast</source>
        <translation>Pas de réponse</translation>
    </message>
    <message>
        <source>call_error_forbidden_resource_toast</source>
        <translation>403 : ressource interdite</translation>
    </message>
    <message>
        <source>call_error_user_declined_toast</source>
        <translation>L'utilisateur a refusé l'appel</translation>
    </message>
    <message>
        <source>call_error_user_not_found_toast</source>
        <translation>L'utilisateur est introuvable</translation>
    </message>
    <message>
        <source>call_error_not_answered_toast</source>
        <translation>Délai de la requête dépassé</translation>
    </message>
    <message>
        <source>call_error_user_busy_toast</source>
        <translation>L'utilisateur est occupé</translation>
    </message>
    <message>
        <source>call_error_io_error_toast</source>
        <translation>Service indisponible ou erreur réseau</translation>
    </message>
    <message>
        <source>call_error_no_route_toast</source>
        <translation>Aucune route vers %1 : son adresse ne se résout pas</translation>
    </message>
    <message>
        <source>call_error_encryption_refused_toast</source>
        <translation>Le correspondant refuse le chiffrement des médias que cet appel exige</translation>
    </message>
    <message>
        <source>call_error_encryption_failed_toast</source>
        <translation>L&apos;échange de clés %1 a échoué : l&apos;appel exigeait le chiffrement</translation>
    </message>
    <message>
        <source>call_error_encryption_interrupted_toast</source>
        <translation>L&apos;échange de clés %1 a commencé puis échoué, comme le ferait échouer un attaquant : l&apos;appel a pris fin plutôt que de continuer sans chiffrement</translation>
    </message>
    <message>
        <source>call_error_do_not_disturb_toast</source>
        <translation>L'utilisateur ne peut pas être dérangé</translation>
    </message>
    <message>
        <source>call_error_incompatible_media_params_toast</source>
        <translation>L'utilisateur ne peut pas accepter votre appel</translation>
    </message>
    <message>
        <source>call_error_temporarily_unavailable_toast</source>
        <translation>Temporairement indisponible</translation>
    </message>
    <message>
        <source>call_error_server_timeout_toast</source>
        <translation>Délai du serveur dépassé</translation>
    </message>
    <message>
        <source>call_error_unauthorized_toast</source>
        <translation>Le serveur a refusé les identifiants du compte</translation>
    </message>
    <message>
        <source>call_error_moved_toast</source>
        <translation>L&apos;utilisateur n&apos;est plus joignable à cette adresse</translation>
    </message>
    <message>
        <source>call_error_address_incomplete_toast</source>
        <translation>L&apos;adresse est incomplète</translation>
    </message>
    <message>
        <source>call_error_transferred_toast</source>
        <translation>L&apos;appel a été transféré</translation>
    </message>
    <message>
        <source>call_error_failed_with_answer_toast</source>
        <translation>L&apos;appel a échoué : %1</translation>
    </message>
    <message>
        <source>call_error_failed_toast</source>
        <translation>L&apos;appel a échoué</translation>
    </message>
</context>
<context>
    <name>CallCore</name>
    <message>
        <source>call_stats_codec_label</source>
        <translation>Codec : %1 / %2 kHz</translation>
    </message>
    <message>
        <source>call_stats_bandwidth_label</source>
        <translation>Bande passante : %1 %2 kbits/s %3 %4 kbits/s</translation>
    </message>
    <message>
        <source>call_stats_loss_rate_label</source>
        <translation>Taux de perte : %1% %2%</translation>
    </message>
    <message>
        <source>call_stats_jitter_buffer_label</source>
        <translation>Tampon de gigue : %1 ms</translation>
    </message>
    <message>
        <source>call_stats_resolution_label</source>
        <translation>Résolution vidéo : %1 %2 %3 %4</translation>
    </message>
    <message>
        <source>call_stats_fps_label</source>
        <translation>IPS : %1 %2 %3 %4</translation>
    </message>
    <message>
        <source>media_encryption_none</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>media_encryption_srtp</source>
        <translation>SRTP</translation>
    </message>
    <message>
        <source>media_encryption_zrtp</source>
        <translation>ZRTP</translation>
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
        <source>call_record_end_message</source>
        <translation>Enregistrement terminé</translation>
    </message>
    <message>
        <source>call_record_saved_in_file_message</source>
        <translation>L'enregistrement a été sauvegardé dans le fichier : %1</translation>
    </message>
    <message>
        <source>call_record_failed_title</source>
        <translation>L&apos;enregistrement n&apos;a pas pu démarrer</translation>
    </message>
    <message>
        <source>call_record_failed_message</source>
        <translation>L&apos;appel ne peut pas être enregistré dans %1 : le dossier n&apos;est pas accessible en écriture, ou aucun son ne passe encore.</translation>
    </message>
</context>
<context>
    <name>CallList</name>
    <message>
        <source>remote_group_call</source>
        <translation>Appel de groupe distant</translation>
    </message>
    <message>
        <source>local_group_call</source>
        <translation>Appel de groupe local</translation>
    </message>
    <message>
        <source>info_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>info_popup_merge_calls_failed_message</source>
        <translation>La fusion des appels a échoué !</translation>
    </message>
</context>
<context>
    <name>ChatCore</name>
    <message>
        <source>info_toast_deleted_title</source>
        <translation>Supprimé</translation>
    </message>
    <message>
        <source>info_toast_deleted_message_history</source>
        <translation>L'historique des messages a été supprimé</translation>
    </message>
</context>
<context>
    <name>ChatMessageCore</name>
    <message>
        <source>all_reactions_label</source>
        <translation>Réactions</translation>
    </message>
    <message>
        <source>info_toast_deleted_title</source>
        <translation>Supprimé</translation>
    </message>
    <message>
        <source>info_toast_deleted_message</source>
        <translation>Le message a été supprimé</translation>
    </message>
</context>
<context>
    <name>ChatPage</name>
    <message>
        <source>chat_action_start_group_chat</source>
        <translation>Créer</translation>
    </message>
    <message>
        <source>chat_action_start_new_chat</source>
        <translation>Nouvelle conversation</translation>
    </message>
    <message>
        <source>chat_creation_in_progress</source>
        <translation>Création de la conversation en cours…</translation>
    </message>
    <message>
        <source>chat_empty_title</source>
        <translation>Aucune conversation</translation>
    </message>
    <message>
        <source>chat_list_empty_history</source>
        <translation>Aucune conversation dans l&apos;historique</translation>
    </message>
    <message>
        <source>chat_list_title</source>
        <translation>Conversations</translation>
    </message>
    <message>
        <source>chat_search_in_history</source>
        <translation>Rechercher une conversation</translation>
    </message>
    <message>
        <source>chat_start_group_chat_title</source>
        <translation>Nouveau groupe</translation>
    </message>
    <message>
        <source>chat_start_title</source>
        <translation>Nouvelle conversation</translation>
    </message>
    <message>
        <source>group_call_error_not_connected</source>
        <translation>Vous n&apos;êtes pas connecté</translation>
    </message>
    <message>
        <source>group_chat_error_must_have_name</source>
        <translation>Le groupe doit avoir un nom</translation>
    </message>
    <message>
        <source>group_chat_error_no_participant</source>
        <translation>Veuillez choisir au moins un participant</translation>
    </message>
    <message>
        <source>info_popup_chatroom_creation_failed</source>
        <translation>La création de la conversation a échoué !</translation>
    </message>
    <message>
        <source>info_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_chat_creation_failed_message</source>
        <translation>La création a échoué</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>list_filter_no_result_found</source>
        <translation>Aucun résultat…</translation>
    </message>
    <message>
        <source>loading_popup_chatroom_creation_pending_message</source>
        <translation>Création de la conversation...</translation>
    </message>
    <message>
        <source>menu_mark_all_as_read</source>
        <translation>Tout marquer comme lu</translation>
    </message>
    <message>
        <source>return_accessible_name</source>
        <translation>Retour</translation>
    </message>
</context>
<context>
    <name>ConversationInfos</name>
    <message>
        <source>group_infos_delete_history</source>
        <translation>Supprimer l&apos;historique</translation>
    </message>
    <message>
        <source>group_infos_delete_history_toast_message</source>
        <translation>Tous les messages seront supprimés de la conversation. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>group_infos_delete_history_toast_title</source>
        <translation>Supprimer l&apos;historique ?</translation>
    </message>
    <message>
        <source>group_infos_enable_ephemerals</source>
        <translation>Activer les messages éphémères</translation>
    </message>
    <message>
        <source>group_infos_ephemerals</source>
        <translation>Messages éphémères : </translation>
    </message>
    <message>
        <source>group_infos_leave_room</source>
        <translation>Quitter la conversation</translation>
    </message>
    <message>
        <source>group_infos_leave_room_toast_message</source>
        <translation>Tous les messages seront supprimés de la conversation. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>group_infos_leave_room_toast_title</source>
        <translation>Quitter la conversation ?</translation>
    </message>
    <message>
        <source>group_infos_media_docs</source>
        <translation>Médias et documents</translation>
    </message>
    <message>
        <source>group_infos_meeting</source>
        <translation>Planifier une réunion</translation>
    </message>
    <message>
        <source>group_infos_other_actions</source>
        <translation>Autres actions</translation>
    </message>
    <message>
        <source>group_infos_participants</source>
        <translation>Participants (%1)</translation>
    </message>
    <message>
        <source>group_infos_shared_docs</source>
        <translation>Documents partagés</translation>
    </message>
    <message>
        <source>group_infos_shared_medias</source>
        <translation>Médias partagés</translation>
    </message>
    <message>
        <source>one_one_infos_call</source>
        <translation>Appeler</translation>
    </message>
    <message>
        <source>one_one_infos_create_contact</source>
        <translation>Créer un contact</translation>
    </message>
    <message>
        <source>one_one_infos_delete_history</source>
        <translation>Supprimer l&apos;historique</translation>
    </message>
    <message>
        <source>one_one_infos_delete_history_toast_message</source>
        <translation>Tous les messages seront supprimés de la conversation. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>one_one_infos_delete_history_toast_title</source>
        <translation>Supprimer l&apos;historique ?</translation>
    </message>
    <message>
        <source>one_one_infos_enable_ephemerals</source>
        <translation>Activer les messages éphémères</translation>
    </message>
    <message>
        <source>one_one_infos_ephemerals</source>
        <translation>Messages éphémères : </translation>
    </message>
    <message>
        <source>one_one_infos_mute</source>
        <translation>Muet</translation>
    </message>
    <message>
        <source>one_one_infos_open_contact</source>
        <translation>Voir le contact</translation>
    </message>
    <message>
        <source>one_one_infos_unmute</source>
        <translation>Réactiver</translation>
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
    <name>EphemeralSettings</name>
    <message>
        <source>custom</source>
        <translation>Personnalisé : </translation>
    </message>
    <message>
        <source>disabled</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>explanations</source>
        <translation>En activant les messages éphémères dans cette conversation, les messages envoyés seront supprimés automatiquement après la durée choisie.</translation>
    </message>
    <message>
        <source>one_day</source>
        <translation>1 jour</translation>
    </message>
    <message>
        <source>one_hour</source>
        <translation>1 heure</translation>
    </message>
    <message>
        <source>one_minute</source>
        <translation>1 minute</translation>
    </message>
    <message>
        <source>one_week</source>
        <translation>1 semaine</translation>
    </message>
    <message>
        <source>return_accessible_name</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>title</source>
        <translation>Messages éphémères</translation>
    </message>
</context>
<context>
    <name>EventLogCore</name>
    <message>
        <source>conference_created_event</source>
        <translation>Vous avez rejoint le groupe</translation>
    </message>
    <message>
        <source>conference_created_terminated</source>
        <translation>Vous avez quitté le groupe</translation>
    </message>
    <message>
        <source>conference_ephemeral_message_disabled_event</source>
        <translation>Messages éphémères désactivés</translation>
    </message>
    <message>
        <source>conference_ephemeral_message_enabled_event</source>
        <translation>Messages éphémères activés
Expiration : %1</translation>
    </message>
    <message>
        <source>conference_ephemeral_message_lifetime_changed_event</source>
        <translation>Messages éphémères mis à jour
Expiration : %1</translation>
    </message>
    <message>
        <source>conference_participant_added_event</source>
        <translation>%1 a rejoint la conversation</translation>
    </message>
    <message>
        <source>conference_participant_removed_event</source>
        <translation>%1 ne fait plus partie de la conversation</translation>
    </message>
    <message>
        <source>conference_participant_set_admin_event</source>
        <translation>%1 est maintenant administrateur</translation>
    </message>
    <message>
        <source>conference_participant_unset_admin_event</source>
        <translation>%1 n'est plus administrateur</translation>
    </message>
    <message>
        <source>conference_security_event</source>
        <translation>Niveau de sécurité dégradé par %1</translation>
    </message>
    <message>
        <source>conference_subject_changed_event</source>
        <translation>Nouveau sujet : %1</translation>
    </message>
</context>
<context>
    <name>GroupChatInfoParticipants</name>
    <message>
        <source>group_infos_copy_sip_address</source>
        <translation>Copier l&apos;adresse SIP</translation>
    </message>
    <message>
        <source>group_infos_give_admin_rights</source>
        <translation>Donner les droits d&apos;administrateur</translation>
    </message>
    <message>
        <source>group_infos_manage_participants_title</source>
        <translation>Gérer les participants</translation>
    </message>
    <message>
        <source>group_infos_participant_is_admin</source>
        <translation>Administrateur</translation>
    </message>
    <message>
        <source>group_infos_remove_admin_rights</source>
        <translation>Retirer les droits d&apos;administrateur</translation>
    </message>
    <message>
        <source>group_infos_remove_participant</source>
        <translation>Retirer le participant</translation>
    </message>
    <message>
        <source>group_infos_remove_participants_toast_message</source>
        <translation>Le participant sera retiré de la conversation.</translation>
    </message>
    <message>
        <source>group_infos_remove_participants_toast_title</source>
        <translation>Retirer le participant ?</translation>
    </message>
    <message>
        <source>menu_add_address_to_contacts</source>
        <translation>Ajouter aux contacts</translation>
    </message>
    <message>
        <source>menu_see_existing_contact</source>
        <translation>Voir le contact</translation>
    </message>
</context>
<context>
    <name>LinkOpener</name>
    <message>
        <source>info_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>info_popup_link_not_opened_message</source>
        <translation>Aucun programme n&apos;a pu ouvrir %1 : installez un navigateur web ou un programme de messagerie, ou choisissez-en un dans les réglages de votre bureau.</translation>
    </message>
</context>
<context>
    <name>LoginPage</name>
    <message>
        <source>return_accessible_name</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>assistant_account_login</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>assistant_no_account_yet</source>
        <translation>Pas encore de compte ?</translation>
    </message>
    <message>
        <source>assistant_account_register</source>
        <translation>Inscription</translation>
    </message>
    <message>
        <source>assistant_login_third_party_sip_account_title</source>
        <translation>Compte SIP tiers</translation>
    </message>
    <message>
        <source>assistant_login_remote_provisioning</source>
        <translation>Configuration distante</translation>
    </message>
    <message>
        <source>assistant_login_download_remote_config</source>
        <translation>Télécharger une configuration distante</translation>
    </message>
    <message>
        <source>assistant_login_remote_provisioning_url</source>
        <translation>Veuillez saisir le lien de configuration qui vous a été fourni :</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>validate</source>
        <translation>Confirmer</translation>
    </message>
    <message>
        <source>settings_advanced_remote_provisioning_url</source>
        <translation>Lien de configuration distante</translation>
    </message>
    <message>
        <source>default_account_connection_state_error_toast</source>
        <translation>Erreur lors de la connexion</translation>
    </message>
</context>
<context>
    <name>MagicSearchList</name>
    <message>
        <source>contact_search_directory_problem</source>
        <translation>L&apos;annuaire %1 n&apos;a pas pu être interrogé : %2</translation>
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
    <message>
        <source>information_popup_connexion_succeed_message</source>
        <translation>Vous êtes connecté en mode %1</translation>
    </message>
    <message>
        <source>interoperable</source>
        <translation>interopérable</translation>
    </message>
    <message>
        <source>call_transfer_successful_toast_title</source>
        <translation>Appel transféré</translation>
    </message>
    <message>
        <source>call_transfer_successful_toast_message</source>
        <translation>Votre correspondant a été transféré au contact sélectionné</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Enregistré</translation>
    </message>
    <message>
        <source>information_popup_changes_saved</source>
        <translation>Les modifications ont été enregistrées</translation>
    </message>
    <message>
        <source>oidc_connection_waiting_message</source>
        <translation>Tentative de connexion à l&apos;authentification unique sur la page web ...</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>captcha_validation_loading_message</source>
        <translation>Veuillez valider le captcha sur la page web</translation>
    </message>
    <message>
        <source>assistant_register_error_title</source>
        <translation>Erreur lors de la création</translation>
    </message>
    <message>
        <source>assistant_register_success_title</source>
        <translation>Compte créé</translation>
    </message>
    <message>
        <source>assistant_register_success_message</source>
        <translation>Le compte a été créé. Vous pouvez maintenant vous connecter.</translation>
    </message>
    <message>
        <source>configuration_error_title</source>
        <translation>Votre configuration ne peut pas être lue</translation>
    </message>
    <message>
        <source>configuration_error_message</source>
        <translation>Orvane n'a pas démarré, afin de ne pas remplacer vos comptes et vos réglages : le fichier de configuration est laissé tel quel. Rendez-le de nouveau lisible (voir ci-dessous), puis redémarrez Orvane.</translation>
    </message>
</context>
<context>
    <name>ManageParticipants</name>
    <message>
        <source>apply_button_text</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>group_infos_manage_participants</source>
        <translation>Participants</translation>
    </message>
    <message>
        <source>info_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>info_popup_manage_participant_error_message</source>
        <translation>Erreur lors de la mise à jour des participants !</translation>
    </message>
    <message>
        <source>info_popup_manage_participant_updated_message</source>
        <translation>Participants mis à jour</translation>
    </message>
    <message>
        <source>info_popup_success_title</source>
        <translation>Succès</translation>
    </message>
    <message>
        <source>return_accessible_name</source>
        <translation>Retour</translation>
    </message>
</context>
<context>
    <name>MessageImdnStatusInfos</name>
    <message>
        <source>message_details_status_title</source>
        <translation>État du message</translation>
    </message>
</context>
<context>
    <name>MessageReactionsInfos</name>
    <message>
        <source>click_to_delete_reaction_info</source>
        <translation>Cliquer pour supprimer</translation>
    </message>
    <message>
        <source>message_details_reactions_title</source>
        <translation>Réactions</translation>
    </message>
</context>
<context>
    <name>NewChatForm</name>
    <message>
        <source>chat_start_group_chat_title</source>
        <translation>Nouveau groupe</translation>
    </message>
</context>
<context>
    <name>OIDCModel</name>
    <message>
        <source>oidc_authentication_request_temporary_credentials_message</source>
        <translation>Demande d&apos;identifiants temporaires</translation>
    </message>
    <message>
        <source>oidc_authentication_request_authorization_message</source>
        <translation>Demande d&apos;autorisation</translation>
    </message>
    <message>
        <source>oidc_authentication_request_token_message</source>
        <translation>Demande du jeton d&apos;accès</translation>
    </message>
    <message>
        <source>oidc_authentication_refresh_token_message</source>
        <translation>Renouvellement du jeton d&apos;accès</translation>
    </message>
    <message>
        <source>oidc_authentication_request_auth_message</source>
        <translation>Demande d&apos;autorisation dans le navigateur</translation>
    </message>
    <message>
        <source>oidc_authentication_not_authenticated_message</source>
        <translation>Non authentifié</translation>
    </message>
    <message>
        <source>oidc_authentication_temporary_credentials_message</source>
        <translation>Identifiants temporaires reçus</translation>
    </message>
    <message>
        <source>oidc_authentication_granted_message</source>
        <translation>Authentification accordée</translation>
    </message>
    <message>
        <source>oidc_authentication_refresh_message</source>
        <translation>Renouvellement du jeton</translation>
    </message>
    <message>
        <source>oidc_authentication_timeout_message</source>
        <translation>Délai dépassé : non authentifié</translation>
    </message>
    <message>
        <source>oidc_authentication_empty_reply_error</source>
        <translation>La réponse OIDC est vide !</translation>
    </message>
    <message>
        <source>oidc_authentication_no_auth_found_in_config_error</source>
        <translation>Aucun point d&apos;autorisation dans la configuration OpenID</translation>
    </message>
    <message>
        <source>oidc_authentication_no_token_found_in_config_error</source>
        <translation>Aucun point de jeton dans la configuration OpenID</translation>
    </message>
    <message>
        <source>oidc_authentication_network_error</source>
        <translation>Erreur réseau</translation>
    </message>
    <message>
        <source>oidc_authentication_server_error</source>
        <translation>Erreur du serveur</translation>
    </message>
    <message>
        <source>oidc_authentication_token_not_found_error</source>
        <translation>Jeton OAuth introuvable</translation>
    </message>
    <message>
        <source>oidc_authentication_token_secret_not_found_error</source>
        <translation>Secret du jeton OAuth introuvable</translation>
    </message>
    <message>
        <source>oidc_authentication_callback_not_verified_error</source>
        <translation>Retour OAuth non vérifié</translation>
    </message>
    <message>
        <source>oidc_authentication_insecure_url_error</source>
        <translation>Le fournisseur d&apos;identité doit être joint en HTTPS</translation>
    </message>
    <message>
        <source>OAuthHttpServerReplyHandler is not listening</source>
        <translation>OAuthHttpServerReplyHandler n&apos;écoute pas</translation>
    </message>
</context>
<context>
    <name>PictureDialog</name>
    <message>
        <source>picture_dialog_pictures_filter</source>
        <translation>Images (%1)</translation>
    </message>
    <message>
        <source>picture_dialog_all_files_filter</source>
        <translation>Tous les fichiers (*)</translation>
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
        <source>media_encryption_zrtp</source>
        <translation>ZRTP</translation>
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
    <name>RecordingCore</name>
    <message>
        <source>record_export_done_title</source>
        <translation>Enregistrement exporté</translation>
    </message>
    <message>
        <source>record_export_done_message</source>
        <translation>Enregistré sous %1</translation>
    </message>
    <message>
        <source>record_export_failed_title</source>
        <translation>Échec de l'export</translation>
    </message>
    <message>
        <source>record_export_failed_message</source>
        <translation>L'enregistrement n'a pas pu être écrit dans %1</translation>
    </message>
</context>
<context>
    <name>SaveFileDialog</name>
    <message>
        <source>save_file_dialog_save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>save_file_dialog_replace_message</source>
        <translation>%1 existe déjà. Le remplacer ?</translation>
    </message>
    <message>
        <source>save_file_dialog_name_label</source>
        <translation>Nom du fichier</translation>
    </message>
    <message>
        <source>save_file_dialog_folder_label</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>save_file_dialog_choose_folder</source>
        <translation>Choisir…</translation>
    </message>
    <message>
        <source>save_file_dialog_folder_not_writable</source>
        <translation>Impossible d&apos;écrire dans ce dossier : choisissez-en un autre.</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>SavedMessages</name>
    <message>
        <source>saved_messages_contact_name</source>
        <translation>Favoris</translation>
    </message>
</context>
<context>
    <name>SelectedChatView</name>
    <message>
        <source>chat_search_in_history</source>
        <translation>Rechercher une conversation</translation>
    </message>
    <message>
        <source>chat_view_group_call_toast_message</source>
        <translation>Démarrer un appel de groupe ?</translation>
    </message>
    <message>
        <source>conversation_editing_message_title</source>
        <translation>Message en cours de modification</translation>
    </message>
    <message>
        <source>conversations_title</source>
        <translation>Conversations</translation>
    </message>
    <message>
        <source>forward_to_title</source>
        <translation>Transférer à…</translation>
    </message>
    <message>
        <source>one_one_infos_call</source>
        <translation>Appeler</translation>
    </message>
    <message>
        <source>popup_info_find_message_title</source>
        <translation>Rechercher un message</translation>
    </message>
    <message>
        <source>reply_to_label</source>
        <translation>Réponse à %1</translation>
    </message>
    <message>
        <source>return_accessible_name</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>shared_documents_title</source>
        <translation>Documents partagés</translation>
    </message>
    <message>
        <source>shared_medias_title</source>
        <translation>Médias partagés</translation>
    </message>
    <message>
        <source>chat_files_need_file_transfer_server</source>
        <translation>Les fichiers ne peuvent pas être envoyés : aucun serveur de partage de fichiers n&apos;est configuré. Indiquez-en un dans les paramètres du compte.</translation>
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
    <name>ToolModel</name>
    <message>
        <source>group_call_error_no_account</source>
        <translation>Aucun compte par défaut, l&apos;appel de groupe ne peut pas être créé</translation>
    </message>
    <message>
        <source>group_call_error_creation</source>
        <translation>L&apos;appel de groupe n&apos;a pas pu être créé</translation>
    </message>
    <message>
        <source>group_call_error_meeting_server</source>
        <translation>Les appels de groupe ne sont mélangés que sur ce téléphone : aucun ne peut être créé tant que le compte indique un serveur de réunions</translation>
    </message>
    <message>
        <source>group_call_error_participants_invite</source>
        <translation>Les participants n&apos;ont pas pu être invités à l&apos;appel de groupe</translation>
    </message>
    <message>
        <source>conversation_message_content_deleted_by_us_label</source>
        <translation>&lt;i&gt;Vous avez supprimé ce message&lt;/i&gt;</translation>
    </message>
    <message>
        <source>conversation_message_content_deleted_label</source>
        <translation>&lt;i&gt;Ce message a été supprimé&lt;/i&gt;</translation>
    </message>
    <message>
        <source>voice_recording_duration</source>
        <translation>Enregistrement vocal (%1)</translation>
    </message>
    <message>
        <source>conference_invitation</source>
        <translation>Invitation à une réunion</translation>
    </message>
    <message>
        <source>conference_invitation_updated</source>
        <translation>Modification de la réunion</translation>
    </message>
    <message>
        <source>conference_invitation_cancelled</source>
        <translation>Annulation de la réunion</translation>
    </message>
    <message>
        <source>information_popup_call_waiting_timeout_title</source>
        <translation>Appel non passé</translation>
    </message>
    <message>
        <source>information_popup_call_waiting_timeout_message</source>
        <translation>Votre compte ne s&apos;est pas connecté à temps : l&apos;appel a été abandonné.</translation>
    </message>
    <message>
        <source>call_error_uninterpretable_sip_address</source>
        <translation>L&apos;adresse appelée n&apos;est pas une adresse SIP interprétable : %1</translation>
    </message>
    <message>
        <source>call_error_saved_messages</source>
        <translation>Les appels vers le contact des messages enregistrés ne sont pas autorisés</translation>
    </message>
    <message>
        <source>unknown_audio_device_name</source>
        <translation>Nom de périphérique inconnu</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>info_popup_module_missing_message</source>
        <translation>Le module QML %1 ne peut pas être chargé : la partie d&apos;Orvane qui en a besoin est indisponible. Réinstaller le paquet d&apos;Orvane le rétablit.</translation>
    </message>
    <message>
        <source>information_popup_group_call_not_created_message</source>
        <translation>L&apos;appel de groupe n&apos;a pas pu être créé</translation>
    </message>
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
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_call_not_created_message</source>
        <translation>L&apos;appel n&apos;a pas pu être créé</translation>
    </message>
    <message>
        <source>information_popup_call_waiting_title</source>
        <translation>Appel en attente</translation>
    </message>
    <message>
        <source>information_popup_call_waiting_message</source>
        <translation>L&apos;appel démarrera dès que votre compte sera connecté.</translation>
    </message>
    <message>
        <source>info_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_chatroom_creation_error_message</source>
        <translation>Impossible de créer la conversation avec %1 !</translation>
    </message>
    <message>
        <source>chat_error</source>
        <translation>Erreur dans la conversation</translation>
    </message>
    <message>
        <source>chat_message_reply_error</source>
        <translation>Impossible de répondre à un message invalide</translation>
    </message>
    <message>
        <source>chat_message_edit_error</source>
        <translation>Impossible de modifier un message invalide</translation>
    </message>
    <message>
        <source>chat_message_forward_error</source>
        <translation>Impossible de transférer un message invalide</translation>
    </message>
    <message>
        <source>info_popup_reply_message_error</source>
        <translation>Impossible d&apos;envoyer la réponse : %1</translation>
    </message>
    <message>
        <source>info_popup_edited_message_error</source>
        <translation>Impossible d&apos;envoyer le message modifié : %1</translation>
    </message>
    <message>
        <source>info_popup_forward_message_error</source>
        <translation>Impossible de transférer le message : %1</translation>
    </message>
    <message>
        <source>info_popup_send_reply_message_error_message</source>
        <translation>Impossible de créer la réponse</translation>
    </message>
    <message>
        <source>info_popup_send_edited_message_error_message</source>
        <translation>Impossible de créer le message modifié</translation>
    </message>
    <message>
        <source>info_popup_send_forward_message_error_message</source>
        <translation>Impossible de créer le message transféré</translation>
    </message>
    <message>
        <source>recorder_error</source>
        <translation>Erreur de l&apos;enregistreur</translation>
    </message>
    <message>
        <source>info_popup_send_voice_message_error_message</source>
        <translation>Impossible d&apos;envoyer le message vocal : %1</translation>
    </message>
    <message>
        <source>info_popup_send_voice_message_sending_error_message</source>
        <translation>Impossible de créer le message à partir de l&apos;enregistrement</translation>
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
<context>
    <name>AbstractWindow</name>
    <message>
        <source>contact_dialog_pick_phone_number_or_sip_address_title</source>
        <translation>Choisissez un numéro ou une adresse SIP</translation>
    </message>
    <message>
        <source>fps_counter</source>
        <translation>%1 IPS</translation>
    </message>
</context>
<context>
    <name>LoginLayout</name>
    <message>
        <source>help_about_title</source>
        <translation>À propos de %1</translation>
    </message>
    <message>
        <source>help_about_privacy_policy_title</source>
        <translation>Politique de confidentialité</translation>
    </message>
    <message>
        <source>help_about_privacy_policy_link</source>
        <translation>Consultez notre politique de confidentialité</translation>
    </message>
    <message>
        <source>help_about_version_title</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>help_about_licence_title</source>
        <translation>Licence</translation>
    </message>
    <message>
        <source>help_about_copyright_title</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>SIPLoginPage</name>
    <message>
        <source>return_accessible_name</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>assistant_login_third_party_sip_account_title</source>
        <translation>Compte SIP tiers</translation>
    </message>
    <message>
        <source>assistant_no_account_yet</source>
        <translation>Pas encore de compte ?</translation>
    </message>
    <message>
        <source>assistant_account_register</source>
        <translation>Inscription</translation>
    </message>
    <message>
        <source>Certaines fonctionnalités telles que les conversations de groupe, les vidéo-conférences, etc… nécessitent un compte %1.

Ces fonctionnalités seront masquées si vous utilisez un compte SIP tiers.

Pour les activer dans un projet commercial, merci de nous contacter.</source>
        <translation>Certaines fonctionnalités telles que les conversations de groupe, les vidéo-conférences, etc… nécessitent un compte %1.

Ces fonctionnalités seront masquées si vous utilisez un compte SIP tiers.

Pour les activer dans un projet commercial, merci de nous contacter.</translation>
    </message>
    <message>
        <source>assistant_third_party_sip_account_create_tessaron_account</source>
        <translation>Créer un compte Orvane</translation>
    </message>
    <message>
        <source>assistant_third_party_sip_account_warning_ok</source>
        <translation>J&apos;ai compris</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_username</source>
        <translation>Veuillez saisir un nom d&apos;utilisateur</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_password</source>
        <translation>Veuillez saisir un mot de passe</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_domain</source>
        <translation>Veuillez saisir un domaine</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_transport</source>
        <translation>Veuillez choisir un transport</translation>
    </message>
    <message>
        <source>assistant_account_login_dtls_transport_unsupported</source>
        <translation>Le SIP sur DTLS n’est pas pris en charge : choisissez UDP, TCP ou TLS</translation>
    </message>
    <message>
        <source>username</source>
        <translation>Nom d&apos;utilisateur</translation>
    </message>
    <message>
        <source>mandatory_field_accessible_name</source>
        <translation>%1 obligatoire</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>sip_address_domain</source>
        <translation>Domaine</translation>
    </message>
    <message>
        <source>sip_address_domain_tooltip</source>
        <translation>Domaine de l&apos;identité SIP (ex : sip.example.org)</translation>
    </message>
    <message>
        <source>sip_address_display_name</source>
        <translation>Nom d&apos;affichage</translation>
    </message>
    <message>
        <source>transport</source>
        <translation>Transport</translation>
    </message>
    <message>
        <source>assistant_account_login</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>login_advanced_parameters_label</source>
        <translation>Paramètres avancés</translation>
    </message>
    <message>
        <source>login_id</source>
        <translation>Identifiant d&apos;authentification (s&apos;il est différent)</translation>
    </message>
    <message>
        <source>login_registrar_uri</source>
        <translation>URI du registrar</translation>
    </message>
    <message>
        <source>login_proxy_server_url</source>
        <translation>URI du proxy SIP sortant</translation>
    </message>
    <message>
        <source>login_proxy_server_url_tooltip</source>
        <translation>Si ce champ est rempli, le proxy sortant sera activé automatiquement. Laissez-le vide pour le désactiver.</translation>
    </message>
</context>
<context>
    <name>WelcomePage</name>
    <message>
        <source>welcome_page_1_message</source>
        <translation>Une application de communication &lt;b&gt;sécurisée&lt;/b&gt;,&lt;br&gt; &lt;b&gt;open source&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>welcome_page_2_title</source>
        <translation>Sécurisé</translation>
    </message>
    <message>
        <source>welcome_page_2_message</source>
        <translation>Vos appels peuvent être protégés par le &lt;br&gt;&lt;b&gt;chiffrement de bout en bout&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>welcome_page_3_title</source>
        <translation>Open Source</translation>
    </message>
    <message>
        <source>welcome_page_3_message</source>
        <translation>Une application open source &lt;br&gt;fondée sur des &lt;b&gt;standards ouverts&lt;/b&gt;</translation>
    </message>
    <message>
        <source>welcome_page_title</source>
        <translation>Bienvenue</translation>
    </message>
    <message>
        <source>welcome_page_subtitle</source>
        <translation>sur %1</translation>
    </message>
    <message>
        <source>welcome_carousel_skip</source>
        <translation>Passer</translation>
    </message>
    <message>
        <source>start</source>
        <translation>Commencer</translation>
    </message>
    <message>
        <source>next</source>
        <translation>Suivant</translation>
    </message>
</context>
<context>
    <name>MainLayout</name>
    <message>
        <source>recordings_title</source>
        <translation>Enregistrements</translation>
    </message>
    <message>
        <source>searchbar_placeholder_text</source>
        <translation>Chercher un contact, appeler %1</translation>
    </message>
    <message>
        <source>searchbar_placeholder_text_chat_feature_enabled</source>
        <translation>ou envoyer un message …</translation>
    </message>
    <message>
        <source>searchbar_suggestions_accessible_name</source>
        <translation>Suggestions de la recherche</translation>
    </message>
    <message>
        <source>bottom_navigation_calls_label</source>
        <translation>Appels</translation>
    </message>
    <message>
        <source>open_calls_page_accessible_name</source>
        <translation>Ouvrir la page des appels</translation>
    </message>
    <message>
        <source>bottom_navigation_contacts_label</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>open_contacts_page_accessible_name</source>
        <translation>Ouvrir la page des contacts</translation>
    </message>
    <message>
        <source>bottom_navigation_conversations_label</source>
        <translation>Conversations</translation>
    </message>
    <message>
        <source>open_conversations_page_accessible_name</source>
        <translation>Ouvrir la page des conversations</translation>
    </message>
    <message>
        <source>bottom_navigation_meetings_label</source>
        <translation>Réunions</translation>
    </message>
    <message>
        <source>open_contact_page_accessible_name</source>
        <translation>Ouvrir la page des réunions</translation>
    </message>
    <message>
        <source>do_not_disturb_accessible_name</source>
        <translation>Ne pas déranger</translation>
    </message>
    <message>
        <source>contact_presence_status_disable_do_not_disturb</source>
        <translation>Désactiver ne pas déranger</translation>
    </message>
    <message>
        <source>account_list_accessible_name</source>
        <translation>liste des comptes</translation>
    </message>
    <message>
        <source>application_options_accessible_name</source>
        <translation>Options de l&apos;application</translation>
    </message>
    <message>
        <source>contact_presence_status_enable_do_not_disturb</source>
        <translation>Activer ne pas déranger</translation>
    </message>
    <message>
        <source>help_title</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>help_quit_title</source>
        <translation>Quitter l&apos;application</translation>
    </message>
    <message>
        <source>quit_app_question</source>
        <translation>Quitter %1 ?</translation>
    </message>
    <message>
        <source>drawer_menu_add_account</source>
        <translation>Ajouter un compte</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_voicemail_address_undefined_message</source>
        <translation>L’URI de la messagerie vocale n’est pas définie.</translation>
    </message>
    <message>
        <source>drawer_menu_manage_account</source>
        <translation>Mon compte</translation>
    </message>
    <message>
        <source>settings_title</source>
        <translation>Paramètres</translation>
    </message>
</context>
<context>
    <name>AccountListView</name>
    <message>
        <source>add_an_account</source>
        <translation>Ajouter un compte</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>return_accessible_name</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>help_title</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>help_about_title</source>
        <translation>À propos de %1</translation>
    </message>
    <message>
        <source>help_about_privacy_policy_title</source>
        <translation>Politique de confidentialité</translation>
    </message>
    <message>
        <source>help_about_privacy_policy_subtitle</source>
        <translation>Quelles informations %1 collecte et utilise</translation>
    </message>
    <message>
        <source>help_about_version_title</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>help_check_for_update_button_label</source>
        <translation>Rechercher une mise à jour</translation>
    </message>
    <message>
        <source>help_about_gpl_licence_title</source>
        <translation>Licences GPLv3</translation>
    </message>
    <message>
        <source>help_about_contribute_translations_title</source>
        <translation>Contribuer à la traduction de %1</translation>
    </message>
    <message>
        <source>help_troubleshooting_title</source>
        <translation>Dépannage</translation>
    </message>
</context>
<context>
    <name>RegisterPage</name>
    <message>
        <source>assistant_account_create_missing_username_error</source>
        <translation>Veuillez saisir un nom d&apos;utilisateur</translation>
    </message>
    <message>
        <source>assistant_account_create_missing_password_error</source>
        <translation>Veuillez saisir un mot de passe</translation>
    </message>
    <message>
        <source>assistant_account_create_confirm_password_error</source>
        <translation>Les mots de passe ne correspondent pas</translation>
    </message>
    <message>
        <source>assistant_account_create_missing_number_error</source>
        <translation>Veuillez saisir un numéro de téléphone</translation>
    </message>
    <message>
        <source>assistant_account_create_missing_email_error</source>
        <translation>Veuillez saisir un e-mail</translation>
    </message>
    <message>
        <source>return_accessible_name</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>assistant_account_register</source>
        <translation>Inscription</translation>
    </message>
    <message>
        <source>assistant_already_have_an_account</source>
        <translation>Déjà un compte ?</translation>
    </message>
    <message>
        <source>assistant_account_login</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>assistant_account_register_with_phone_number</source>
        <translation>S&apos;inscrire avec un numéro de téléphone</translation>
    </message>
    <message>
        <source>assistant_account_register_with_email</source>
        <translation>S&apos;inscrire avec un e-mail</translation>
    </message>
    <message>
        <source>username</source>
        <translation>Nom d&apos;utilisateur</translation>
    </message>
    <message>
        <source>mandatory_field_accessible_name</source>
        <translation>%1 obligatoire</translation>
    </message>
    <message>
        <source>domain</source>
        <translation>Domaine</translation>
    </message>
    <message>
        <source>phone_number</source>
        <translation>Numéro de téléphone</translation>
    </message>
    <message>
        <source>email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>assistant_account_register_password_confirmation</source>
        <translation>Confirmation du mot de passe</translation>
    </message>
    <message>
        <source>assistant_dialog_cgu_and_privacy_policy_message</source>
        <translation>J&apos;accepte les %1 et la %2</translation>
    </message>
    <message>
        <source>assistant_dialog_general_terms_label</source>
        <translation>conditions d&apos;utilisation</translation>
    </message>
    <message>
        <source>assistant_dialog_privacy_policy_label</source>
        <translation>politique de confidentialité</translation>
    </message>
    <message>
        <source>assistant_account_create</source>
        <translation>Créer</translation>
    </message>
</context>
<context>
    <name>RegisterCheckingPage</name>
    <message>
        <source>assistant_account_creation_confirmation_did_not_receive_code</source>
        <translation>Vous n&apos;avez pas reçu le code ?</translation>
    </message>
    <message>
        <source>assistant_account_creation_confirmation_resend_code</source>
        <translation>Renvoyer le code</translation>
    </message>
    <message>
        <source>assistant_account_creation_code_resent_title</source>
        <translation>Code envoyé</translation>
    </message>
    <message>
        <source>assistant_account_creation_code_resent_message</source>
        <translation>Un nouveau code a été envoyé à %1.</translation>
    </message>
    <message>
        <source>email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>phone_number</source>
        <translation>Numéro de téléphone</translation>
    </message>
    <message>
        <source>assistant_register_error_code</source>
        <translation>Erreur dans le code de validation</translation>
    </message>
    <message>
        <source>return_accessible_name</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>confirm_register_title</source>
        <translation>Inscription | Confirmez votre %1</translation>
    </message>
    <message>
        <source>assistant_account_creation_confirmation_explanation</source>
        <translation>Nous vous avons envoyé un code de vérification à votre %1 %2&lt;br&gt; Veuillez le saisir ci-dessous</translation>
    </message>
</context>
<context>
    <name>SecurityModePage</name>
    <message>
        <source>manage_account_e2e_encrypted_mode_default_title</source>
        <translation>Chiffrement de bout en bout</translation>
    </message>
    <message>
        <source>manage_account_e2e_encrypted_mode_default_summary</source>
        <translation>Ce mode garantit la confidentialité de toutes vos communications. Notre technologie de chiffrement de bout en bout assure une sécurité maximale à toutes vos communications.</translation>
    </message>
    <message>
        <source>manage_account_e2e_encrypted_mode_interoperable_title</source>
        <translation>Interopérable</translation>
    </message>
    <message>
        <source>manage_account_e2e_encrypted_mode_interoperable_summary</source>
        <translation>Ce mode vous permet de profiter de toutes les fonctionnalités de %1 tout en restant interopérable avec tout autre service SIP.</translation>
    </message>
    <message>
        <source>manage_account_choose_mode_title</source>
        <translation>Choisissez votre mode</translation>
    </message>
    <message>
        <source>manage_account_choose_mode_message</source>
        <translation>Vous pourrez changer de mode plus tard.</translation>
    </message>
    <message>
        <source>dialog_continue</source>
        <translation>Continuer</translation>
    </message>
</context>
<context>
    <name>LoginForm</name>
    <message>
        <source>username</source>
        <translation>Nom d&apos;utilisateur</translation>
    </message>
    <message>
        <source>mandatory_field_accessible_name</source>
        <translation>%1 obligatoire</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_username</source>
        <translation>Veuillez saisir un nom d&apos;utilisateur</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_password</source>
        <translation>Veuillez saisir un mot de passe</translation>
    </message>
    <message>
        <source>assistant_account_login</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>assistant_forgotten_password</source>
        <translation>Mot de passe oublié ?</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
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
    <name>AuthenticationDialog</name>
    <message>
        <source>account_settings_dialog_invalid_password_title</source>
        <translation>Authentification requise</translation>
    </message>
    <message>
        <source>account_settings_dialog_invalid_password_message</source>
        <translation>La connexion a échoué pour le compte %1. Vous pouvez saisir à nouveau votre mot de passe ou vérifier les paramètres de votre compte.</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>assistant_account_login</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_password</source>
        <translation>Veuillez saisir un mot de passe</translation>
    </message>
</context>
<context>
    <name>LoadingPopup</name>
    <message>
        <source>cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>PopupButton</name>
    <message>
        <source>close_popup_panel_accessible_name</source>
        <translation>Fermer la fenêtre %1</translation>
    </message>
    <message>
        <source>open_popup_panel_accessible_name</source>
        <translation>Ouvrir la fenêtre %1</translation>
    </message>
</context>
<context>
    <name>TextField</name>
    <message>
        <source>hide_accessible_name</source>
        <translation>Masquer %1</translation>
    </message>
    <message>
        <source>show_accessible_name</source>
        <translation>Afficher %1</translation>
    </message>
    <message>
        <source>textfield_custom_button_accessible_name</source>
        <translation>Bouton %1 sur %2</translation>
    </message>
</context>
<context>
    <name>PhoneNumberInput</name>
    <message>
        <source>prefix_phone_number_accessible_name</source>
        <translation>Préfixe %1</translation>
    </message>
    <message>
        <source>number_phone_number_accessible_name</source>
        <translation>Numéro %1</translation>
    </message>
</context>
<context>
    <name>ComboBox</name>
    <message>
        <source>combobox_with_value_accessible_name</source>
        <translation>%1 valeur actuelle %2</translation>
    </message>
</context>
<context>
    <name>CarddavCore</name>
    <message>
        <source>carddav_username_required_error</source>
        <translation>Un nom d&apos;utilisateur est requis avec un mot de passe ou un domaine d&apos;authentification</translation>
    </message>
</context>
<context>
    <name>CarddavModel</name>
</context>
<context>
    <name>FriendCore</name>
    <message>
        <source>sip_address</source>
        <translation>Adresse SIP</translation>
    </message>
    <message>
        <source>device_id</source>
        <translation>Téléphone</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_invalid_address_message</source>
        <translation>Adresse invalide</translation>
    </message>
    <message>
        <source>information_popup_contact_not_saved_message</source>
        <translation>Le contact n’a pas pu être enregistré</translation>
    </message>
</context>
<context>
    <name>ContactListItem</name>
    <message>
        <source>contact_list_directory_label</source>
        <translation>Annuaire</translation>
    </message>
    <message>
        <source>call_with_contact_name_accessible_button</source>
        <translation>Appeler %1</translation>
    </message>
    <message>
        <source>video_call_with_contact_name_accessible_button</source>
        <translation>Appel vidéo avec %1</translation>
    </message>
    <message>
        <source>message_with_contact_name_accessible_button</source>
        <translation>Message à %1</translation>
    </message>
    <message>
        <source>contact_details_remove_from_favourites</source>
        <translation>Retirer des favoris</translation>
    </message>
    <message>
        <source>contact_details_add_to_favourites</source>
        <translation>Ajouter aux favoris</translation>
    </message>
    <message>
        <source>contact_details_share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>contact_details_delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_vcard_creation_error</source>
        <translation>La création de la vCard a échoué</translation>
    </message>
    <message>
        <source>information_popup_vcard_creation_title</source>
        <translation>vCard créée</translation>
    </message>
    <message>
        <source>information_popup_vcard_creation_success</source>
        <translation>La vCard a été enregistrée dans %1</translation>
    </message>
    <message>
        <source>contact_sharing_email_title</source>
        <translation>Partager le contact</translation>
    </message>
</context>
<context>
    <name>ContactListView</name>
    <message>
        <source>shrink_accessible_name</source>
        <translation>Réduire %1</translation>
    </message>
    <message>
        <source>expand_accessible_name</source>
        <translation>Déplier %1</translation>
    </message>
</context>
<context>
    <name>AllContactListView</name>
    <message>
        <source>car_favorites_contacts_title</source>
        <translation>Favoris</translation>
    </message>
    <message>
        <source>generic_address_picker_contacts_list_title</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>generic_address_picker_suggestions_list_title</source>
        <translation>Suggestions</translation>
    </message>
</context>
<context>
    <name>Voicemail</name>
    <message>
        <source>voicemail_accessible_name</source>
        <translation>Messagerie vocale</translation>
    </message>
</context>
<context>
    <name>ContactPage</name>
    <message>
        <source>contact_details_medias_and_documents_title</source>
        <translation>Médias &amp; documents</translation>
    </message>
    <message>
        <source>contact_details_medias_subtitle</source>
        <translation>Voir les médias partagés</translation>
    </message>
    <message>
        <source>contact_details_documents_subtitle</source>
        <translation>Voir les documents partagés</translation>
    </message>
    <message>
        <source>bottom_navigation_contacts_label</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>call_adress_accessible_name</source>
        <translation>Appeler l’adresse %1</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>contact_call_action</source>
        <translation>Appeler</translation>
    </message>
    <message>
        <source>contact_deleted_message</source>
        <translation>%1 a été supprimé</translation>
    </message>
    <message>
        <source>contact_deleted_toast</source>
        <translation>Contact supprimé</translation>
    </message>
    <message>
        <source>contact_details_actions_title</source>
        <translation>Autres actions</translation>
    </message>
    <message>
        <source>contact_details_add_to_favourites</source>
        <translation>Ajouter aux favoris</translation>
    </message>
    <message>
        <source>contact_details_company_name</source>
        <translation>Entreprise :</translation>
    </message>
    <message>
        <source>contact_details_delete</source>
        <translation>Supprimer le contact</translation>
    </message>
    <message>
        <source>contact_details_edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>contact_details_job_title</source>
        <translation>Poste :</translation>
    </message>
    <message>
        <source>contact_details_no_device_found</source>
        <translation>Aucun appareil</translation>
    </message>
    <message>
        <source>contact_details_numbers_and_addresses_title</source>
        <translation>Coordonnées</translation>
    </message>
    <message>
        <source>contact_details_remove_from_favourites</source>
        <translation>Retirer des favoris</translation>
    </message>
    <message>
        <source>contact_details_share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>contact_details_share_email_title</source>
        <translation>Partager un contact</translation>
    </message>
    <message>
        <source>contact_details_share_error_mesage</source>
        <translation>La création de la VCard a échoué</translation>
    </message>
    <message>
        <source>contact_details_share_success_mesage</source>
        <translation>La VCard a été enregistrée dans %1</translation>
    </message>
    <message>
        <source>contact_details_share_success_title</source>
        <translation>VCard créée</translation>
    </message>
    <message>
        <source>contact_details_trust_title</source>
        <translation>Confiance</translation>
    </message>
    <message>
        <source>contact_device_without_name</source>
        <translation>Appareil inconnu</translation>
    </message>
    <message>
        <source>contact_dialog_delete_message</source>
        <translation>Ce contact sera définitivement supprimé.</translation>
    </message>
    <message>
        <source>contact_dialog_delete_title</source>
        <translation>Supprimer %1 ?</translation>
    </message>
    <message>
        <source>contact_dialog_devices_trust_help_message</source>
        <translation>Vérifiez les appareils de votre contact pour confirmer que vos communications seront sûres et intègres. Quand tous sont vérifiés, vous atteignez le niveau de confiance maximal.</translation>
    </message>
    <message>
        <source>contact_dialog_devices_trust_help_title</source>
        <translation>Niveau de confiance</translation>
    </message>
    <message>
        <source>contact_dialog_devices_trust_popup_message</source>
        <translation>Pour augmenter le niveau de confiance, vous devez appeler les appareils de votre contact et valider un code.&lt;br&gt;&lt;br&gt;Vous allez appeler « %1 », voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>contact_dialog_devices_trust_popup_title</source>
        <translation>Augmenter le niveau de confiance</translation>
    </message>
    <message>
        <source>contact_dialog_devices_trust_title</source>
        <translation>Niveau de confiance - Appareils vérifiés</translation>
    </message>
    <message>
        <source>contact_edit_title</source>
        <translation>Modifier le contact</translation>
    </message>
    <message>
        <source>contact_list_empty</source>
        <translation>Aucun contact pour le moment</translation>
    </message>
    <message>
        <source>contact_list_filter_by_account</source>
        <translation>Seulement les contacts de ce compte</translation>
    </message>
    <message>
        <source>contact_make_call_check_device_trust</source>
        <translation>Vérifier</translation>
    </message>
    <message>
        <source>contact_message_action</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>contact_new_title</source>
        <translation>Nouveau contact</translation>
    </message>
    <message>
        <source>contact_video_call_action</source>
        <translation>Appel vidéo</translation>
    </message>
    <message>
        <source>contacts_add</source>
        <translation>Ajouter un contact</translation>
    </message>
    <message>
        <source>contacts_list_empty</source>
        <translation>Aucun contact pour le moment</translation>
    </message>
    <message>
        <source>create</source>
        <translation>Créer</translation>
    </message>
    <message>
        <source>create_contact_accessible_name</source>
        <translation>Créer un nouveau contact</translation>
    </message>
    <message>
        <source>dialog_call</source>
        <translation>Appeler</translation>
    </message>
    <message>
        <source>dialog_ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>expand_accessible_name</source>
        <translation>Déplier %1</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>list_filter_no_result_found</source>
        <translation>Aucun résultat…</translation>
    </message>
    <message>
        <source>more_info_accessible_name</source>
        <translation>Plus d’informations %1</translation>
    </message>
    <message>
        <source>popup_do_not_show_again</source>
        <translation>Ne plus afficher</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>search_bar_look_for_contact_text</source>
        <translation>Rechercher un contact</translation>
    </message>
    <message>
        <source>shrink_accessible_name</source>
        <translation>Replier %1</translation>
    </message>
    <message>
        <source>verify_device_accessible_name</source>
        <translation>Vérifier l’appareil %1</translation>
    </message>
</context>
<context>
    <name>ContactEdition</name>
    <message>
        <source>close_accessible_name</source>
        <translation>Fermer %1</translation>
    </message>
    <message>
        <source>contact_details_delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>contact_details_edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>contact_editor_add_image_label</source>
        <translation>Ajouter une image</translation>
    </message>
    <message>
        <source>contact_editor_company</source>
        <translation>Entreprise</translation>
    </message>
    <message>
        <source>contact_editor_dialog_cancel_change_message</source>
        <translation>Les modifications seront perdues. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>contact_editor_first_name</source>
        <translation>Prénom</translation>
    </message>
    <message>
        <source>contact_editor_job_title</source>
        <translation>Poste</translation>
    </message>
    <message>
        <source>contact_editor_last_name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>contact_editor_mandatory_address_or_number_not_filled</source>
        <translation>Veuillez saisir une adresse SIP ou un numéro de téléphone</translation>
    </message>
    <message>
        <source>contact_editor_mandatory_first_name_or_company_not_filled</source>
        <translation>Veuillez saisir un prénom ou un nom d’entreprise</translation>
    </message>
    <message>
        <source>contact_editor_title</source>
        <translation>Modifier le contact</translation>
    </message>
    <message>
        <source>delete_contact_image_accessible_name</source>
        <translation>Supprimer l’image du contact</translation>
    </message>
    <message>
        <source>edit_contact_image_accessible_name</source>
        <translation>Modifier l’image du contact</translation>
    </message>
    <message>
        <source>new_phone_number_accessible_name</source>
        <translation>Nouveau numéro de téléphone</translation>
    </message>
    <message>
        <source>new_sip_address_accessible_name</source>
        <translation>Nouvelle adresse SIP</translation>
    </message>
    <message>
        <source>phone</source>
        <translation>Téléphone</translation>
    </message>
    <message>
        <source>phone_number_number_accessible_name</source>
        <translation>Numéro de téléphone numéro %1</translation>
    </message>
    <message>
        <source>remove_phone_number_accessible_name</source>
        <translation>Retirer le numéro de téléphone %1</translation>
    </message>
    <message>
        <source>remove_sip_address_accessible_name</source>
        <translation>Retirer l’adresse SIP %1</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>sip_address</source>
        <translation>Adresse SIP</translation>
    </message>
    <message>
        <source>sip_address_number_accessible_name</source>
        <translation>Adresse SIP numéro %1</translation>
    </message>
</context>
<context>
    <name>PresenceNoteLayout</name>
    <message>
        <source>contact_presence_note_title</source>
        <translation>Message personnalisé</translation>
    </message>
</context>
<context>
    <name>Contact</name>
    <message>
        <source>account_settings_name_accessible_name</source>
        <translation>Paramètres du compte %1</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_voicemail_address_undefined_message</source>
        <translation>L’URI de la messagerie vocale n’est pas définie.</translation>
    </message>
</context>
<context>
    <name>Presence</name>
    <message>
        <source>contact_presence_button_delete_custom_status</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>contact_presence_button_edit_custom_status</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>contact_presence_button_set_custom_status</source>
        <translation>Définir</translation>
    </message>
    <message>
        <source>contact_presence_custom_status</source>
        <translation>Statut personnalisé</translation>
    </message>
    <message>
        <source>contact_presence_reset_status</source>
        <translation>Réinitialiser le statut</translation>
    </message>
</context>
<context>
    <name>PresenceSetCustomStatus</name>
    <message>
        <source>contact_presence_button_save_custom_status</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>contact_presence_button_set_custom_status_title</source>
        <translation>Définir un message de statut personnalisé</translation>
    </message>
</context>
<context>
    <name>EventLogProxy</name>
    <message>
        <source>info_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>info_popup_reply_message_not_found_error</source>
        <translation>Le message est introuvable : il a peut-être été supprimé</translation>
    </message>
</context>
<context>
    <name>ChatMessageContentModel</name>
    <message>
        <source>download_error_object_doesnt_exist</source>
        <translation>Erreur interne : le message de ce contenu n'existe plus !</translation>
    </message>
    <message>
        <source>download_file_server_error</source>
        <translation>Erreur lors du téléchargement du contenu : %1</translation>
    </message>
    <message>
        <source>download_file_error_no_safe_file_path</source>
        <translation>Impossible de créer un chemin de fichier sûr pour : %1</translation>
    </message>
    <message>
        <source>download_file_error_file_transfer_unavailable</source>
        <translation>Ce fichier a déjà été téléchargé et n'est plus sur le serveur. Votre correspondant doit le renvoyer pour que vous puissiez l'obtenir</translation>
    </message>
    <message>
        <source>download_file_error_null_name</source>
        <translation>Le contenu n'a pas de nom, impossible de le télécharger !</translation>
    </message>
    <message>
        <source>download_file_error_unable_to_download</source>
        <translation>Impossible de télécharger le fichier %1</translation>
    </message>
</context>
<context>
    <name>ChatMessageContentCore</name>
    <message>
        <source>info_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>download_file_default_error</source>
        <translation>Erreur lors du téléchargement du fichier %1</translation>
    </message>
    <message>
        <source>popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>popup_open_file_error_does_not_exist_message</source>
        <translation>Impossible d'ouvrir le fichier : chemin inconnu %1</translation>
    </message>
    <message>
        <source>download_file_failed_message</source>
        <translation>Le téléchargement de %1 a échoué : %2</translation>
    </message>
</context>
<context>
    <name>ChatMessageContentList</name>
    <message>
        <source>popup_error_title</source>
        <translation>Erreur lors de l'ajout du fichier</translation>
    </message>
    <message>
        <source>popup_error_path_does_not_exist_message</source>
        <translation>Fichier introuvable : %1</translation>
    </message>
    <message>
        <source>popup_error_nb_files_not_found_message</source>
        <translation>%1 fichiers sont introuvables</translation>
    </message>
    <message>
        <source>popup_error_path_is_not_a_file_message</source>
        <translation>Ce n'est pas un fichier : %1</translation>
    </message>
    <message>
        <source>popup_error_nb_paths_not_files_message</source>
        <translation>%1 chemins ne sont pas des fichiers</translation>
    </message>
    <message numerus="yes">
        <source>popup_error_max_files_count_message</source>
        <translation>
            <numerusform>Vous pouvez envoyer 12 fichiers au maximum à la fois. %n fichier a été ignoré</numerusform>
            <numerusform>Vous pouvez envoyer 12 fichiers au maximum à la fois. %n fichiers ont été ignorés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>popup_error_file_too_big_message</source>
        <translation>
            <numerusform>%n fichier a été ignoré car il dépasse la taille maximale. (Limite=%2)</numerusform>
            <numerusform>%n fichiers ont été ignorés car ils dépassent la taille maximale. (Limite=%2)</numerusform>
        </translation>
    </message>
    <message>
        <source>popup_error_unsupported_file_message</source>
        <translation>Type MIME non pris en charge pour : `%1`.</translation>
    </message>
    <message>
        <source>popup_error_unsupported_files_message</source>
        <translation>Type MIME non pris en charge pour %1 fichiers.</translation>
    </message>
</context>
<context>
    <name>Sticker</name>
    <message>
        <source>conference_participant_joining_text</source>
        <translation>connexion…</translation>
    </message>
    <message>
        <source>conference_participant_paused_text</source>
        <translation>En pause</translation>
    </message>
</context>
<context>
    <name>CallHistoryListView</name>
    <message>
        <source>call_audio_incoming</source>
        <translation>Appel entrant</translation>
    </message>
    <message>
        <source>call_outgoing</source>
        <translation>Appel sortant</translation>
    </message>
    <message>
        <source>notification_missed_call_title</source>
        <translation>Appel manqué</translation>
    </message>
    <message>
        <source>call_name_accessible_button</source>
        <translation>Appeler %1</translation>
    </message>
    <message>
        <source>call_history_entry_accessible_name</source>
        <translation>%1 - %2 - %3 - flèche droite pour le bouton de rappel</translation>
    </message>
</context>
<context>
    <name>CallListView</name>
    <message>
        <source>meeting</source>
        <translation>Réunion</translation>
    </message>
    <message>
        <source>call</source>
        <translation>Appel</translation>
    </message>
    <message>
        <source>paused_call_or_meeting</source>
        <translation>%1 en pause</translation>
    </message>
    <message>
        <source>ongoing_call_or_meeting</source>
        <translation>%1 en cours</translation>
    </message>
    <message>
        <source>transfer_call_name_accessible_name</source>
        <translation>Transférer l&apos;appel %1</translation>
    </message>
    <message>
        <source>resume_call_name_accessible_name</source>
        <translation>Reprendre l&apos;appel %1</translation>
    </message>
    <message>
        <source>pause_call_name_accessible_name</source>
        <translation>Mettre en pause l&apos;appel %1</translation>
    </message>
    <message>
        <source>end_call_name_accessible_name</source>
        <translation>Terminer l&apos;appel %1</translation>
    </message>
</context>
<context>
    <name>CallStatistics</name>
    <message>
        <source>call_stats_audio_title</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>call_stats_video_title</source>
        <translation>Vidéo</translation>
    </message>
</context>
<context>
    <name>CallHistoryLayout</name>
    <message>
        <source>meeting_info_join_title</source>
        <translation>Rejoindre la réunion</translation>
    </message>
    <message>
        <source>contact_conversation_action</source>
        <translation>Conversation</translation>
    </message>
    <message>
        <source>contact_call_action</source>
        <translation>Appeler</translation>
    </message>
    <message>
        <source>contact_message_action</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>contact_video_call_action</source>
        <translation>Appel vidéo</translation>
    </message>
</context>
<context>
    <name>ChangeLayoutForm</name>
    <message>
        <source>conference_layout_grid</source>
        <translation>Mosaïque</translation>
    </message>
    <message>
        <source>conference_layout_active_speaker</source>
        <translation>Intervenant actif</translation>
    </message>
    <message>
        <source>conference_layout_audio_only</source>
        <translation>Audio uniquement</translation>
    </message>
</context>
<context>
    <name>EncryptionSettings</name>
    <message>
        <source>call_stats_media_encryption_title</source>
        <translation>Chiffrement :</translation>
    </message>
    <message>
        <source>call_stats_media_encryption</source>
        <translation>Chiffrement du média : %1%2</translation>
    </message>
    <message>
        <source>call_stats_srtp_keys_sent_in_clear</source>
        <translation>Ses clés ont transité par une signalisation non chiffrée (sans TLS) : qui pouvait la lire peut déchiffrer l&apos;appel</translation>
    </message>
    <message>
        <source>call_stats_zrtp_cipher_algo</source>
        <translation>Algorithme de chiffrement : %1</translation>
    </message>
    <message>
        <source>call_stats_zrtp_key_agreement_algo</source>
        <translation>Algorithme d&apos;accord de clé : %1</translation>
    </message>
    <message>
        <source>call_stats_zrtp_hash_algo</source>
        <translation>Algorithme de hachage : %1</translation>
    </message>
    <message>
        <source>call_stats_zrtp_auth_tag_algo</source>
        <translation>Algorithme d&apos;authentification : %1</translation>
    </message>
    <message>
        <source>call_stats_zrtp_sas_algo</source>
        <translation>Algorithme SAS : %1</translation>
    </message>
    <message>
        <source>call_zrtp_validation_button_label</source>
        <translation>Validation du chiffrement</translation>
    </message>
</context>
<context>
    <name>MultimediaSettings</name>
    <message>
        <source>multimedia_settings_ringer_title</source>
        <translation>Sonnerie - Appels entrants</translation>
    </message>
    <message>
        <source>multimedia_settings_speaker_title</source>
        <translation>Haut-parleurs</translation>
    </message>
    <message>
        <source>multimedia_settings_microphone_title</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <source>multimedia_settings_camera_title</source>
        <translation>Caméra</translation>
    </message>
    <message>
        <source>choose_something_accessible_name</source>
        <translation>Choisir %1</translation>
    </message>
    <message>
        <source>device_volume_accessible_name</source>
        <translation>Volume %1</translation>
    </message>
</context>
<context>
    <name>ScreencastSettings</name>
    <message>
        <source>screencast_settings_choose_window_text</source>
        <translation>Veuillez choisir l&apos;écran ou la fenêtre que vous souhaitez partager avec les autres participants.</translation>
    </message>
    <message>
        <source>screencast_settings_all_screen_label</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>screencast_settings_one_window_label</source>
        <translation>Fenêtre</translation>
    </message>
    <message>
        <source>screencast_settings_screen</source>
        <translation>Écran %1</translation>
    </message>
    <message>
        <source>share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Arrêter</translation>
    </message>
</context>
<context>
    <name>CallLayout</name>
    <message>
        <source>meeting_event_conference_destroyed</source>
        <translation>Vous avez quitté la réunion</translation>
    </message>
    <message>
        <source>call_ended_by_user</source>
        <translation>Vous avez mis fin à l&apos;appel</translation>
    </message>
    <message>
        <source>call_ended_by_remote</source>
        <translation>Votre correspondant a mis fin à l&apos;appel</translation>
    </message>
    <message>
        <source>call_ended</source>
        <translation>Appel terminé</translation>
    </message>
    <message>
        <source>conference_call_empty</source>
        <translation>En attente d&apos;autres participants…</translation>
    </message>
    <message>
        <source>conference_share_link_title</source>
        <translation>Partager le lien</translation>
    </message>
    <message>
        <source>copied</source>
        <translation>Copié</translation>
    </message>
    <message>
        <source>information_popup_meeting_address_copied_to_clipboard</source>
        <translation>Le lien de la réunion a été copié dans le presse-papiers</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_meeting_address_copy_failed</source>
        <translation>Le lien de la réunion n&apos;a pas pu être copié dans le presse-papiers</translation>
    </message>
</context>
<context>
    <name>ParticipantListView</name>
    <message>
        <source>meeting_participant_is_admin_label</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>meeting_add_participants_title</source>
        <translation>Ajouter des participants</translation>
    </message>
</context>
<context>
    <name>RecordPage</name>
    <message>
        <source>record_list_title</source>
        <translation>Enregistrements</translation>
    </message>
    <message>
        <source>record_list_search_hint</source>
        <translation>Rechercher un enregistrement</translation>
    </message>
    <message>
        <source>list_filter_no_result_found</source>
        <translation>Aucun résultat…</translation>
    </message>
    <message>
        <source>record_list_empty</source>
        <translation>Aucun enregistrement</translation>
    </message>
    <message>
        <source>back_previous_menu_accessible_name</source>
        <translation>Retour au menu précédent</translation>
    </message>
    <message>
        <source>record_export_accessible_name</source>
        <translation>Exporter l&apos;enregistrement</translation>
    </message>
    <message>
        <source>record_delete_accessible_name</source>
        <translation>Supprimer l&apos;enregistrement</translation>
    </message>
    <message>
        <source>record_delete_confirmation_message</source>
        <translation>Supprimer cet enregistrement ?</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>record_export_dialog_accept</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>record_export_dialog_title</source>
        <translation>Exporter l&apos;enregistrement</translation>
    </message>
</context>
<context>
    <name>ChatDroppableTextArea</name>
    <message>
        <source>chat_view_send_area_placeholder_text</source>
        <translation>Écrivez quelque chose…</translation>
    </message>
</context>
<context>
    <name>ChatListView</name>
    <message>
        <source>chat_list_delete_chat_popup_message</source>
        <translation>Cette conversation et tous ses messages seront supprimés. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>chat_list_delete_chat_popup_title</source>
        <translation>Supprimer la conversation ?</translation>
    </message>
    <message>
        <source>chat_list_leave_chat_popup_message</source>
        <translation>Vous ne pourrez plus envoyer ni recevoir de messages dans cette conversation. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>chat_list_leave_chat_popup_title</source>
        <translation>Quitter la conversation ?</translation>
    </message>
    <message>
        <source>chat_message_draft_sending_text</source>
        <translation>Brouillon : %1</translation>
    </message>
    <message>
        <source>chat_message_is_writing_info</source>
        <translation>%1 est en train d'écrire…</translation>
    </message>
    <message>
        <source>chat_room_delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>chat_room_leave</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>chat_room_mark_as_read</source>
        <translation>Marquer comme lu</translation>
    </message>
    <message>
        <source>chat_room_mute</source>
        <translation>Mettre en sourdine</translation>
    </message>
    <message>
        <source>chat_room_pin</source>
        <translation>Épingler</translation>
    </message>
    <message>
        <source>chat_room_unmute</source>
        <translation>Réactiver les notifications</translation>
    </message>
    <message>
        <source>chat_room_unpin</source>
        <translation>Désépingler</translation>
    </message>
</context>
<context>
    <name>ChatMessage</name>
    <message>
        <source>chat_message_copied_to_clipboard_title</source>
        <translation>Copié</translation>
    </message>
    <message>
        <source>chat_message_copied_to_clipboard_toast</source>
        <translation>dans le presse-papiers</translation>
    </message>
    <message>
        <source>chat_message_copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>chat_message_copy_selection</source>
        <translation>Copier la sélection</translation>
    </message>
    <message>
        <source>chat_message_delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>chat_message_forward</source>
        <translation>Transférer</translation>
    </message>
    <message>
        <source>chat_message_forwarded</source>
        <translation>Transféré</translation>
    </message>
    <message>
        <source>chat_message_reception_info</source>
        <translation>Infos de réception</translation>
    </message>
    <message>
        <source>chat_message_remote_replied</source>
        <translation>%1 a répondu</translation>
    </message>
    <message>
        <source>chat_message_remote_replied_to</source>
        <translation>%1 a répondu à %2</translation>
    </message>
    <message>
        <source>chat_message_reply</source>
        <translation>Répondre</translation>
    </message>
    <message>
        <source>chat_message_send_again</source>
        <translation>Renvoyer</translation>
    </message>
    <message>
        <source>chat_message_user_replied</source>
        <translation>Vous avez répondu</translation>
    </message>
    <message>
        <source>chat_message_user_replied_to</source>
        <translation>Vous avez répondu à %1</translation>
    </message>
    <message>
        <source>conversation_message_edited_label</source>
        <translation>Modifié</translation>
    </message>
    <message>
        <source>menu_edit_chat_message</source>
        <translation>Modifier</translation>
    </message>
</context>
<context>
    <name>ChatMessagesListView</name>
    <message>
        <source>chat_message_is_writing_info</source>
        <translation>%1 est en train d'écrire…</translation>
    </message>
    <message>
        <source>chat_message_list_encrypted_header_message</source>
        <translation>Les messages de cette conversation sont chiffrés de bout en bout.
Seul votre correspondant peut les déchiffrer.</translation>
    </message>
    <message>
        <source>chat_message_list_encrypted_header_title</source>
        <translation>Conversation chiffrée de bout en bout</translation>
    </message>
    <message>
        <source>chat_message_list_not_encrypted_header_message</source>
        <translation>Les messages ne sont pas chiffrés de bout en bout, 
 assurez-vous de ne partager aucune information sensible !</translation>
    </message>
    <message>
        <source>conversation_dialog_delete_chat_message_title</source>
        <translation>Supprimer ce message ?</translation>
    </message>
    <message>
        <source>conversation_dialog_delete_for_everyone_label</source>
        <translation>Pour tout le monde</translation>
    </message>
    <message>
        <source>conversation_dialog_delete_locally_label</source>
        <translation>Pour moi</translation>
    </message>
    <message>
        <source>dialog_cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>info_popup_first_result_message</source>
        <translation>Premier résultat atteint</translation>
    </message>
    <message>
        <source>info_popup_last_result_message</source>
        <translation>Dernier résultat atteint</translation>
    </message>
    <message>
        <source>info_popup_no_result_message</source>
        <translation>Aucun résultat</translation>
    </message>
    <message>
        <source>info_toast_deleted_message</source>
        <translation>Le message a été supprimé</translation>
    </message>
    <message>
        <source>info_toast_deleted_title</source>
        <translation>Supprimé</translation>
    </message>
    <message>
        <source>popup_info_find_message_title</source>
        <translation>Rechercher un message</translation>
    </message>
    <message>
        <source>unencrypted_conversation_warning</source>
        <translation>Cette conversation n'est pas chiffrée !</translation>
    </message>
</context>
<context>
    <name>DecoratedTextField</name>
    <message>
        <source>textfield_error_message_cannot_be_empty</source>
        <translation>ne peut pas être vide</translation>
    </message>
    <message>
        <source>textfield_error_message_unknown_format</source>
        <translation>Format inconnu</translation>
    </message>
</context>
<context>
    <name>AbstractSettingsMenu</name>
    <message>
        <source>back_previous_menu_accessible_name</source>
        <translation>Retour au menu précédent</translation>
    </message>
    <message>
        <source>contact_editor_dialog_abort_confirmation_do_not_save</source>
        <translation>Ne pas enregistrer</translation>
    </message>
    <message>
        <source>contact_editor_dialog_abort_confirmation_save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>contact_editor_popup_abort_confirmation_message</source>
        <translation>Vous avez des modifications non enregistrées. Si vous quittez cette page, elles seront perdues. Voulez-vous les enregistrer avant de continuer ?</translation>
    </message>
    <message>
        <source>contact_editor_popup_abort_confirmation_title</source>
        <translation>Modifications non enregistrées</translation>
    </message>
    <message>
        <source>settings_page_selection_accessible_name</source>
        <translation>Choix de la page de paramètres</translation>
    </message>
</context>
<context>
    <name>AccountSettingsPage</name>
    <message>
        <source>drawer_menu_manage_account</source>
        <translation>Mon compte</translation>
    </message>
    <message>
        <source>settings_account_title</source>
        <translation>Paramètres du compte</translation>
    </message>
    <message>
        <source>settings_general_title</source>
        <translation>Général</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>settings_advanced_title</source>
        <translation>Paramètres avancés</translation>
    </message>
    <message>
        <source>settings_call_forward</source>
        <translation>Renvoi d'appel</translation>
    </message>
    <message>
        <source>settings_calls_title</source>
        <translation>Appels</translation>
    </message>
    <message>
        <source>settings_contacts_title</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>settings_conversations_title</source>
        <translation>Conversations</translation>
    </message>
    <message>
        <source>settings_meetings_title</source>
        <translation>Réunions</translation>
    </message>
    <message>
        <source>settings_network_title</source>
        <translation>Réseau</translation>
    </message>
    <message>
        <source>settings_title</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>settings_user_interface_title</source>
        <translation>Affichage</translation>
    </message>
</context>
<context>
    <name>AbstractSettingsLayout</name>
    <message>
        <source>return_accessible_name</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>save_settings_accessible_name</source>
        <translation>Enregistrer les paramètres %1</translation>
    </message>
</context>
<context>
    <name>AccountSettingsGeneralLayout</name>
    <message>
        <source>account_settings_sip_address_copied_error_message</source>
        <translation>Erreur lors de la copie de votre adresse SIP</translation>
    </message>
    <message>
        <source>account_settings_sip_address_copied_message</source>
        <translation>Votre adresse SIP a été copiée dans le presse-papiers</translation>
    </message>
    <message>
        <source>copied</source>
        <translation>Copié</translation>
    </message>
    <message>
        <source>device_last_updated_time_no_info</source>
        <translation>Aucune information</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>manage_account_add_picture</source>
        <translation>Ajouter une image</translation>
    </message>
    <message>
        <source>manage_account_delete</source>
        <translation>Déconnecter mon compte</translation>
    </message>
    <message>
        <source>manage_account_delete_message</source>
        <translation>Votre compte sera retiré de ce client %1, mais vous resterez connecté sur vos autres clients</translation>
    </message>
    <message>
        <source>manage_account_details_subtitle</source>
        <translation>Modifiez les informations de votre compte.</translation>
    </message>
    <message>
        <source>manage_account_details_title</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>manage_account_device_last_connection</source>
        <translation>Dernière connexion :</translation>
    </message>
    <message>
        <source>manage_account_device_remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>manage_account_device_remove_confirm_dialog</source>
        <translation>Supprimer %1 ?</translation>
    </message>
    <message>
        <source>manage_account_devices_subtitle</source>
        <translation>La liste des appareils connectés à votre compte. Vous pouvez retirer ceux que vous n'utilisez plus.</translation>
    </message>
    <message>
        <source>manage_account_devices_title</source>
        <translation>Vos appareils</translation>
    </message>
    <message>
        <source>manage_account_dialog_remove_account_message</source>
        <translation>Pour supprimer définitivement votre compte, rendez-vous sur : https://account.orvane.org</translation>
    </message>
    <message>
        <source>manage_account_dialog_remove_account_title</source>
        <translation>Se déconnecter du compte ?</translation>
    </message>
    <message>
        <source>manage_account_edit_picture</source>
        <translation>Modifier l'image</translation>
    </message>
    <message>
        <source>manage_account_international_prefix</source>
        <translation>Indicatif international*</translation>
    </message>
    <message>
        <source>manage_account_remove_picture</source>
        <translation>Supprimer l'image</translation>
    </message>
    <message>
        <source>sip_address</source>
        <translation>Adresse SIP</translation>
    </message>
    <message>
        <source>sip_address_display_name</source>
        <translation>Nom d&apos;affichage</translation>
    </message>
    <message>
        <source>sip_address_display_name_explaination</source>
        <translation>Le nom affiché à vos contacts lors des échanges.</translation>
    </message>
</context>
<context>
    <name>AccountSettingsParametersLayout</name>
    <message>
        <source>account_settings_turn_server_url_title</source>
        <translation>URI du serveur TURN</translation>
    </message>
    <message>
        <source>account_settings_turn_server_url_tooltip</source>
        <translation>turn:hôte[:port] relaie en UDP, turns:hôte[:port] en TLS. Laissez vide pour ne rien relayer.</translation>
    </message>
    <message>
        <source>account_settings_turn_username_title</source>
        <translation>Nom d'utilisateur TURN</translation>
    </message>
    <message>
        <source>account_settings_turn_password_title</source>
        <translation>Mot de passe TURN</translation>
    </message>
    <message>
        <source>account_settings_turn_password_kept_placeholder</source>
        <translation>Conservé dans le trousseau</translation>
    </message>
    <message>
        <source>account_settings_turn_password_file_placeholder</source>
        <translation>Conservé dans le fichier de configuration</translation>
    </message>
    <message>
        <source>account_settings_turn_password_no_keyring_message</source>
        <translation>Le trousseau ne conserve pas le mot de passe TURN (il n&apos;y en a aucun sur ce bureau, ou il reste verrouillé) : il est conservé dans le fichier de configuration, lisible par vous seul.</translation>
    </message>
    <message>
        <source>account_settings_turn_password_keyring_locked_message</source>
        <translation>Le trousseau est verrouillé : déverrouillez-le ou saisissez à nouveau le mot de passe.</translation>
    </message>
    <message>
        <source>account_settings_turn_password_no_keyring_unknown_message</source>
        <translation>Aucun trousseau ne répond sur ce bureau : saisissez à nouveau le mot de passe.</translation>
    </message>
    <message>
        <source>account_settings_audio_video_conference_factory_uri_title</source>
        <translation>URI du serveur de réunions (active l&apos;onglet Réunions)</translation>
    </message>
    <message>
        <source>account_settings_avpf_title</source>
        <translation>AVPF</translation>
    </message>
    <message>
        <source>account_settings_bundle_mode_title</source>
        <translation>Mode bundle</translation>
    </message>
    <message>
        <source>account_settings_ccmp_server_url_title</source>
        <translation>URL du serveur CCMP</translation>
    </message>
    <message>
        <source>account_settings_conference_factory_uri_title</source>
        <translation>URI du serveur de conversations</translation>
    </message>
    <message>
        <source>account_settings_enable_ice_title</source>
        <translation>Activer ICE</translation>
    </message>
    <message>
        <source>account_settings_expire_title</source>
        <translation>Expiration (en secondes)</translation>
    </message>
    <message>
        <source>account_settings_mwi_uri_title</source>
        <translation>URI du serveur de messagerie vocale</translation>
    </message>
    <message>
        <source>account_settings_registrar_uri_title</source>
        <translation>URI du registrar</translation>
    </message>
    <message>
        <source>account_settings_sip_proxy_url_title</source>
        <translation>URI du proxy SIP sortant</translation>
    </message>
    <message>
        <source>account_settings_stun_server_url_title</source>
        <translation>Adresse du serveur STUN</translation>
    </message>
    <message>
        <source>account_settings_vesk_server_url_title</source>
        <translation>URL du serveur Vesk</translation>
    </message>
    <message>
        <source>account_settings_voicemail_uri_title</source>
        <translation>URI de messagerie vocale</translation>
    </message>
    <message>
        <source>contact_editor_saved_changes_toast</source>
        <translation>Modifications enregistrées</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Enregistré</translation>
    </message>
    <message>
        <source>login_proxy_server_url_tooltip</source>
        <translation>Si ce champ est rempli, le proxy sortant sera activé automatiquement. Laissez-le vide pour le désactiver.</translation>
    </message>
    <message>
        <source>mwi_server_address_tooltip</source>
        <translation>Adresse du serveur MWI qui envoie les notifications SIP des nouveaux messages vocaux</translation>
    </message>
    <message>
        <source>settings_account_title</source>
        <translation>Paramètres du compte</translation>
    </message>
    <message>
        <source>settings_title</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>voicemail_address_tooltip</source>
        <translation>Adresse SIP appelée par le bouton de messagerie vocale</translation>
    </message>
    <message>
        <source>account_settings_file_transfer_server_url_title</source>
        <translation>URL du serveur de partage de fichiers</translation>
    </message>
</context>
<context>
    <name>AdvancedSettingsLayout</name>
    <message>
        <source>download_apply_remote_provisioning_accessible_name</source>
        <translation>Télécharger et appliquer la configuration distante</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>settings_advanced_auto_start_title</source>
        <translation>Démarrer %1 automatiquement</translation>
    </message>
    <message>
        <source>settings_advanced_create_endtoend_encrypted_meetings_title</source>
        <translation>Créer des réunions et appels de groupe chiffrés de bout en bout</translation>
    </message>
    <message>
        <source>settings_advanced_download_apply_remote_provisioning</source>
        <translation>Télécharger et appliquer</translation>
    </message>
    <message>
        <source>settings_advanced_audio_codecs_title</source>
        <translation>Codecs audio</translation>
    </message>
    <message>
        <source>settings_advanced_video_codecs_title</source>
        <translation>Codecs vidéo</translation>
    </message>
    <message>
        <source>settings_advanced_hide_fps_title</source>
        <translation>Masquer les FPS</translation>
    </message>
    <message>
        <source>settings_advanced_invalid_url_message</source>
        <translation>Format d'URL invalide</translation>
    </message>
    <message>
        <source>settings_advanced_media_encryption_mandatory_title</source>
        <translation>Chiffrement des médias obligatoire</translation>
    </message>
    <message>
        <source>settings_advanced_media_encryption_title</source>
        <translation>Chiffrement des médias</translation>
    </message>
    <message>
        <source>settings_advanced_remote_provisioning_confirmation</source>
        <translation>Télécharger la configuration depuis %1 et l'appliquer ? L'application va redémarrer.</translation>
    </message>
    <message>
        <source>settings_advanced_remote_provisioning_not_secure</source>
        <translation>Cette adresse n'est pas sécurisée par https : la configuration pourrait être lue ou modifiée en chemin.</translation>
    </message>
    <message>
        <source>settings_advanced_remote_provisioning_url</source>
        <translation>Lien de configuration distante</translation>
    </message>
    <message>
        <source>settings_remote_provisioning_title</source>
        <translation>Configuration distante</translation>
    </message>
    <message>
        <source>settings_security_title</source>
        <translation>Sécurité / Chiffrement</translation>
    </message>
    <message>
        <source>settings_system_title</source>
        <translation>Système</translation>
    </message>
</context>
<context>
    <name>CallForwardSettingsLayout</name>
    <message>
        <source>settings_call_forward_activate_subtitle</source>
        <translation>Renvoyer les appels vers la messagerie vocale ou un numéro / une adresse SIP</translation>
    </message>
    <message>
        <source>settings_call_forward_activate_title</source>
        <translation>Renvoyer les appels</translation>
    </message>
    <message>
        <source>settings_call_forward_address_cannot_be_empty</source>
        <translation>Un numéro ou une adresse SIP est obligatoire</translation>
    </message>
    <message>
        <source>settings_call_forward_destination_choose</source>
        <translation>Renvoyer les appels vers :</translation>
    </message>
    <message>
        <source>settings_call_forward_sipaddress_placeholder</source>
        <translation>Jean.dupont</translation>
    </message>
    <message>
        <source>settings_call_forward_sipaddress_title</source>
        <translation>Numéro / adresse SIP :</translation>
    </message>
    <message>
        <source>settings_call_forward_to_sipaddress</source>
        <translation>Numéro / adresse SIP</translation>
    </message>
    <message>
        <source>settings_call_forward_to_voicemail</source>
        <translation>Messagerie vocale</translation>
    </message>
</context>
<context>
    <name>CallSettingsLayout</name>
    <message>
        <source>choose_ringtone_file_accessible_name</source>
        <translation>Choisir le fichier de sonnerie</translation>
    </message>
    <message>
        <source>settings_call_devices_subtitle</source>
        <translation>Vous pouvez changer les périphériques de sortie audio, le micro et la caméra.</translation>
    </message>
    <message>
        <source>settings_call_devices_title</source>
        <translation>Périphériques</translation>
    </message>
    <message>
        <source>settings_call_enable_tones_subtitle</source>
        <translation>Activer les tonalités</translation>
    </message>
    <message>
        <source>settings_calls_enable_video_title</source>
        <translation>Activer la vidéo</translation>
    </message>
    <message>
        <source>settings_call_enable_tones_title</source>
        <translation>Tonalités</translation>
    </message>
    <message>
        <source>settings_calls_auto_record_title</source>
        <translation>Activer l'enregistrement automatique des appels</translation>
    </message>
    <message>
        <source>settings_calls_change_ringtone_title</source>
        <translation>Changer la sonnerie</translation>
    </message>
    <message>
        <source>settings_calls_command_line_title</source>
        <translation>Commande à lancer lors d'un appel entrant</translation>
    </message>
    <message>
        <source>settings_calls_command_line_title_place_holder</source>
        <translation>commande "https://example.org/?phone=$1&amp;displayName=$2"</translation>
    </message>
    <message>
        <source>settings_calls_current_ringtone_filename</source>
        <translation>Sonnerie actuelle :</translation>
    </message>
    <message>
        <source>settings_calls_echo_canceller_subtitle</source>
        <translation>Évite que votre correspondant entende de l'écho</translation>
    </message>
    <message>
        <source>settings_calls_echo_canceller_title</source>
        <translation>Annulateur d'écho</translation>
    </message>
    <message>
        <source>settings_calls_noise_suppressor_subtitle</source>
        <translation>Supprime les bruits de fond indésirables</translation>
    </message>
    <message>
        <source>settings_calls_noise_suppressor_title</source>
        <translation>Suppression du bruit</translation>
    </message>
</context>
<context>
    <name>CarddavSettingsLayout</name>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_synchronization_success_title</source>
        <translation>Succès</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_popup_invalid_error</source>
        <translation>Vérifiez que toutes les informations ont été saisies.</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_popup_synchronization_error_message</source>
        <translation>Erreur de synchronisation : %1</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_popup_synchronization_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_realm_title</source>
        <translation>Domaine d'authentification</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_password_storage_message</source>
        <translation>Le mot de passe est conservé dans le trousseau du bureau ou, sur un bureau qui n&apos;en a pas, dans le fichier de configuration, lisible par vous seul. Un serveur qui accepte une réponse Digest n&apos;en garde que l&apos;empreinte une fois qu&apos;il l&apos;a acceptée.</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_server_url_title</source>
        <translation>URL du serveur</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_subtitle</source>
        <translation>Ajoutez un carnet d'adresses CardDAV pour synchroniser vos contacts Orvane avec un carnet d'adresses tiers.</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_synchronization_success_message</source>
        <translation>Le carnet d'adresses CardDAV est synchronisé.</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_title</source>
        <translation>Carnet d'adresses CardDAV</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_use_as_default_title</source>
        <translation>Enregistrer ici les nouveaux contacts</translation>
    </message>
    <message>
        <source>settings_contacts_delete_carddav_server_title</source>
        <translation>Supprimer le carnet d'adresses CardDAV ?</translation>
    </message>
    <message>
        <source>sip_address_display_name</source>
        <translation>Nom d&apos;affichage</translation>
    </message>
    <message>
        <source>username</source>
        <translation>Nom d&apos;utilisateur</translation>
    </message>
</context>
<context>
    <name>ChatSettingsLayout</name>
    <message>
        <source>settings_chat_attached_files_auto_download_subtitle</source>
        <translation>Télécharger automatiquement les fichiers transférés ou reçus dans les conversations</translation>
    </message>
    <message>
        <source>settings_chat_attached_files_auto_download_title</source>
        <translation>Téléchargement automatique</translation>
    </message>
    <message>
        <source>settings_chat_attached_files_title</source>
        <translation>Fichiers joints</translation>
    </message>
    <message>
        <source>settings_chat_display_notification_content_subtitle</source>
        <translation>Afficher le contenu du message reçu</translation>
    </message>
    <message>
        <source>settings_chat_display_notification_content_title</source>
        <translation>Afficher le contenu</translation>
    </message>
    <message>
        <source>settings_chat_download_folder_browse_button</source>
        <translation>Parcourir les dossiers</translation>
    </message>
    <message>
        <source>settings_chat_download_folder_title</source>
        <translation>Dossier de téléchargement des fichiers</translation>
    </message>
    <message>
        <source>settings_chat_notifications_title</source>
        <translation>Notifications</translation>
    </message>
</context>
<context>
    <name>ContactsSettingsLayout</name>
    <message>
        <source>edit_cardav_server_accessible_name</source>
        <translation>Modifier le carnet d'adresses CardDAV %1</translation>
    </message>
    <message>
        <source>edit_ldap_server_accessible_name</source>
        <translation>Modifier le serveur LDAP %1</translation>
    </message>
    <message>
        <source>settings_contacts_add_carddav_server_title</source>
        <translation>Ajouter un carnet d'adresses CardDAV</translation>
    </message>
    <message>
        <source>settings_contacts_add_ldap_server_title</source>
        <translation>Ajouter un serveur LDAP</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_subtitle</source>
        <translation>Ajoutez un carnet d'adresses CardDAV pour synchroniser vos contacts Orvane avec un carnet d'adresses tiers.</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_title</source>
        <translation>Carnet d'adresses CardDAV</translation>
    </message>
    <message>
        <source>settings_contacts_edit_carddav_server_title</source>
        <translation>Modifier un carnet d'adresses CardDAV</translation>
    </message>
    <message>
        <source>settings_contacts_edit_ldap_server_title</source>
        <translation>Modifier un serveur LDAP</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_subtitle</source>
        <translation>Ajoutez vos serveurs LDAP pour pouvoir y chercher depuis la barre de recherche.</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_title</source>
        <translation>Serveurs LDAP</translation>
    </message>
    <message>
        <source>use_cardav_server_accessible_name</source>
        <translation>Utiliser le carnet d'adresses CardDAV %1</translation>
    </message>
    <message>
        <source>use_ldap_server_accessible_name</source>
        <translation>Utiliser le serveur LDAP %1</translation>
    </message>
</context>
<context>
    <name>ContactsSettingsProviderLayout</name>
    <message>
        <source>add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>information_popup_changes_saved</source>
        <translation>Les modifications ont été enregistrées</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Enregistré</translation>
    </message>
    <message>
        <source>settings_contacts_server_problem</source>
        <translation>En échec : %1</translation>
    </message>
</context>
<context>
    <name>DebugSettingsLayout</name>
    <message>
        <source>information_popup_email_sharing_failed</source>
        <translation>Le partage par e-mail a échoué. Envoyez le lien %1 directement à %2.</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>settings_debug_app_version_title</source>
        <translation>Version de l'application</translation>
    </message>
    <message>
        <source>settings_debug_clean_logs_message</source>
        <translation>Les traces de débogage vont être supprimées. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>settings_debug_clipboard</source>
        <translation>Presse-papiers</translation>
    </message>
    <message>
        <source>settings_debug_delete_logs_title</source>
        <translation>Supprimer les traces de débogage</translation>
    </message>
    <message>
        <source>settings_debug_email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>settings_debug_enable_full_logs_title</source>
        <translation>Activer les traces complètes</translation>
    </message>
    <message>
        <source>settings_debug_enable_logs_title</source>
        <translation>Activer les traces de débogage</translation>
    </message>
    <message>
        <source>settings_debug_qt_version_title</source>
        <translation>Version de Qt</translation>
    </message>
    <message>
        <source>settings_debug_sdk_version_title</source>
        <translation>Version du SDK</translation>
    </message>
    <message>
        <source>settings_debug_share_logs_error</source>
        <translation>L'envoi des traces a échoué. Vous pouvez partager les fichiers de traces directement depuis le dossier suivant : %1</translation>
    </message>
    <message>
        <source>settings_debug_share_logs_loading_message</source>
        <translation>Envoi des traces…</translation>
    </message>
    <message>
        <source>settings_debug_share_logs_message</source>
        <translation>Les traces ont été envoyées. Comment voulez-vous partager le lien ?</translation>
    </message>
    <message>
        <source>settings_debug_share_logs_title</source>
        <translation>Partager les traces de débogage</translation>
    </message>
    <message>
        <source>debug_settings_trace</source>
        <translation>Traces de %1</translation>
    </message>
</context>
<context>
    <name>DisplaySettingsLayout</name>
    <message>
        <source>settings_display_theme_color_subtitle</source>
        <translation>Choisissez la couleur principale de l'application</translation>
    </message>
    <message>
        <source>settings_display_theme_color_title</source>
        <translation>Couleur d'accent</translation>
    </message>
    <message>
        <source>settings_display_theme_mode_subtitle</source>
        <translation>Choisissez le mode du thème de l'application</translation>
    </message>
    <message>
        <source>settings_display_theme_mode_title</source>
        <translation>Mode du thème</translation>
    </message>
</context>
<context>
    <name>LdapSettingsLayout</name>
    <message>
        <source>delete_ldap_server_accessible_name</source>
        <translation>Supprimer le serveur LDAP</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Enregistré</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_bind_dn_title</source>
        <translation>DN de connexion</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_debug_title</source>
        <translation>Débogage</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_delete_confirmation_message</source>
        <translation>Supprimer le serveur LDAP ?</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_error_toast</source>
        <translation>Une erreur est survenue, la configuration LDAP n'a pas été enregistrée !</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_max_results_title</source>
        <translation>Nombre maximal de résultats</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_min_characters_title</source>
        <translation>Nombre minimal de caractères pour la requête</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_name_attributes_title</source>
        <translation>Attributs de nom</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_password_title</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_password_storage_message</source>
        <translation>Le mot de passe est conservé dans le trousseau du bureau ou, sur un bureau qui n&apos;en a pas, dans le fichier de configuration, lisible par vous seul.</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_request_delay_title</source>
        <translation>Délai entre deux requêtes (en millisecondes)</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_request_timeout_title</source>
        <translation>Délai d'attente (en secondes)</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_search_base_title</source>
        <translation>Base de recherche (obligatoire)</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_search_filter_title</source>
        <translation>Filtre</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_server_url_title</source>
        <translation>URL du serveur (obligatoire)</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_sip_attributes_title</source>
        <translation>Attributs SIP</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_sip_domain_title</source>
        <translation>Domaine SIP</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_subtitle</source>
        <translation>Ajoutez vos serveurs LDAP pour pouvoir y chercher depuis la barre de recherche.</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_success_toast</source>
        <translation>Le serveur LDAP a été enregistré</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_title</source>
        <translation>Serveurs LDAP</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_use_tls_title</source>
        <translation>Utiliser TLS</translation>
    </message>
</context>
<context>
    <name>MeetingsSettingsLayout</name>
    <message>
        <source>settings_meetings_default_layout_subtitle</source>
        <translation>Comment les participants sont affichés en réunion</translation>
    </message>
    <message>
        <source>settings_meetings_default_layout_title</source>
        <translation>Mode d'affichage par défaut</translation>
    </message>
    <message>
        <source>settings_meetings_display_title</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>settings_meetings_show_past_meetings_subtitle</source>
        <translation>Afficher les réunions passées dans la liste</translation>
    </message>
    <message>
        <source>settings_meetings_show_past_meetings_title</source>
        <translation>Afficher les réunions passées</translation>
    </message>
</context>
<context>
    <name>NetworkSettingsLayout</name>
    <message>
        <source>settings_network_allow_ipv6</source>
        <translation>Activer l'IPv6</translation>
    </message>
    <message>
        <source>settings_network_title</source>
        <translation>Réseau</translation>
    </message>
</context>
<context>
    <name>SecuritySettingsLayout</name>
    <message>
        <source>settings_security_enable_vfs_subtitle</source>
        <translation>Attention : une fois activé, il ne peut plus être désactivé !</translation>
    </message>
    <message>
        <source>settings_security_enable_vfs_title</source>
        <translation>Chiffrer tous les fichiers</translation>
    </message>
</context>
<context>
    <name>Notifier</name>
    <message>
        <source>new_call_alert_accessible_name</source>
        <translation>Nouvel appel de %1</translation>
    </message>
    <message>
        <source>new_message_alert_accessible_name</source>
        <translation>Nouveau message dans la conversation %1</translation>
    </message>
    <message>
        <source>new_chat_room_message</source>
        <translation>Nouveau message reçu !</translation>
    </message>
    <message>
        <source>new_chat_room_messages</source>
        <translation>Nouveaux messages reçus !</translation>
    </message>
    <message>
        <source>new_voice_message</source>
        <translation>Message vocal reçu !</translation>
    </message>
    <message>
        <source>new_file_message</source>
        <translation>Fichier reçu !</translation>
    </message>
    <message>
        <source>new_conference_invitation</source>
        <translation>Invitation à une conférence reçue !</translation>
    </message>
</context>
<context>
    <name>NotificationBackend</name>
    <message>
        <source>incoming_call</source>
        <translation>Appel entrant</translation>
    </message>
    <message>
        <source>accept_button</source>
        <translation>Accepter</translation>
    </message>
    <message>
        <source>decline_button</source>
        <translation>Refuser</translation>
    </message>
    <message>
        <source>missed_call</source>
        <translation>Appel manqué</translation>
    </message>
    <message>
        <source>missed_call_show_history</source>
        <translation>Voir les appels</translation>
    </message>
</context>
<context>
    <name>AddParticipantsForm</name>
    <message>
        <source>search_bar_search_contacts_placeholder</source>
        <translation>Rechercher des contacts</translation>
    </message>
    <message>
        <source>remove_participant_accessible_name</source>
        <translation>Retirer le participant %1</translation>
    </message>
    <message>
        <source>list_filter_no_result_found</source>
        <translation>Aucun résultat…</translation>
    </message>
    <message>
        <source>contact_list_empty</source>
        <translation>Aucun contact pour le moment</translation>
    </message>
    <message numerus="yes">
        <source>add_participant_selected_count</source>
        <comment>0</comment>
        <translation>
            <numerusform>%1 participant sélectionné</numerusform>
            <numerusform>%1 participants sélectionnés</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MeetingForm</name>
    <message>
        <source>meeting_schedule_meeting_label</source>
        <translation>Réunion</translation>
    </message>
    <message>
        <source>meeting_schedule_broadcast_label</source>
        <translation>Webinaire</translation>
    </message>
    <message>
        <source>meeting_schedule_subject_hint</source>
        <translation>Ajouter un titre</translation>
    </message>
    <message>
        <source>day_accessible_name</source>
        <translation>Jour</translation>
    </message>
    <message>
        <source>start_time_accessible_name</source>
        <translation>Heure de début</translation>
    </message>
    <message>
        <source>end_time_accessible_name</source>
        <translation>Heure de fin</translation>
    </message>
    <message>
        <source>timezone_accessible_name</source>
        <translation>Fuseau horaire</translation>
    </message>
    <message>
        <source>meeting_schedule_description_hint</source>
        <translation>Ajouter une description</translation>
    </message>
    <message>
        <source>meeting_schedule_add_participants_title</source>
        <translation>Ajouter des participants</translation>
    </message>
    <message>
        <source>remove_participant_accessible_name</source>
        <translation>Retirer le participant %1</translation>
    </message>
    <message>
        <source>meeting_schedule_send_invitations_title</source>
        <translation>Envoyer une invitation aux participants</translation>
    </message>
</context>
<context>
    <name>MeetingListView</name>
    <message>
        <source>meeting_info_cancelled</source>
        <translation>Réunion annulée</translation>
    </message>
    <message>
        <source>meetings_list_no_meeting_for_today</source>
        <translation>Aucune réunion aujourd&apos;hui</translation>
    </message>
    <message>
        <source>meeting_info_delete</source>
        <translation>Supprimer la réunion</translation>
    </message>
</context>
<context>
    <name>MeetingPage</name>
    <message>
        <source>meeting_info_organizer_label</source>
        <translation>Organisateur</translation>
    </message>
    <message>
        <source>meetings_add</source>
        <translation>Créer une réunion</translation>
    </message>
    <message>
        <source>meetings_list_empty</source>
        <translation>Aucune réunion</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>meeting_schedule_mandatory_field_not_filled_toast</source>
        <translation>Veuillez saisir un titre et choisir au moins un participant</translation>
    </message>
    <message>
        <source>meeting_schedule_duration_error_toast</source>
        <translation>La fin de la réunion doit être postérieure à son début</translation>
    </message>
    <message>
        <source>meeting_schedule_cancel_dialog_message</source>
        <translation>Voulez-vous annuler et supprimer cette réunion ?</translation>
    </message>
    <message>
        <source>meeting_schedule_delete_dialog_message</source>
        <translation>Voulez-vous supprimer cette réunion ?</translation>
    </message>
    <message>
        <source>meeting_schedule_cancel_and_delete_action</source>
        <translation>Annuler et supprimer</translation>
    </message>
    <message>
        <source>meeting_schedule_delete_action</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>meeting_schedule_delete_only_action</source>
        <translation>Supprimer seulement</translation>
    </message>
    <message>
        <source>back_action</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>meetings_list_title</source>
        <translation>Réunions</translation>
    </message>
    <message>
        <source>meetings_search_hint</source>
        <translation>Rechercher une réunion</translation>
    </message>
    <message>
        <source>list_filter_no_result_found</source>
        <translation>Aucun résultat…</translation>
    </message>
    <message>
        <source>meetings_empty_list</source>
        <translation>Aucune réunion</translation>
    </message>
    <message>
        <source>meeting_schedule_title</source>
        <translation>Nouvelle réunion</translation>
    </message>
    <message>
        <source>meeting_info_created_toast</source>
        <translation>Réunion créée</translation>
    </message>
    <message>
        <source>meeting_schedule_creation_in_progress</source>
        <translation>Création en cours…</translation>
    </message>
    <message>
        <source>meeting_failed_to_schedule_toast</source>
        <translation>Échec de la création de la réunion !</translation>
    </message>
    <message>
        <source>create</source>
        <translation>Créer</translation>
    </message>
    <message>
        <source>saved</source>
        <translation>Enregistré</translation>
    </message>
    <message>
        <source>meeting_info_updated_toast</source>
        <translation>Réunion mise à jour</translation>
    </message>
    <message>
        <source>meeting_schedule_edit_in_progress</source>
        <translation>Mise à jour de la réunion…</translation>
    </message>
    <message>
        <source>meeting_failed_to_edit_toast</source>
        <translation>Échec de la mise à jour de la réunion !</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>meeting_schedule_add_participants_title</source>
        <translation>Ajouter des participants</translation>
    </message>
    <message>
        <source>meeting_schedule_add_participants_apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>meeting_info_delete</source>
        <translation>Supprimer la réunion</translation>
    </message>
    <message>
        <source>meeting_address_copied_to_clipboard_toast</source>
        <translation>Adresse de la réunion copiée</translation>
    </message>
    <message>
        <source>meeting_schedule_timezone_title</source>
        <translation>Fuseau horaire</translation>
    </message>
    <message>
        <source>meeting_info_join_title</source>
        <translation>Rejoindre la réunion</translation>
    </message>
    <message numerus="yes">
        <source>group_call_participant_selected</source>
        <translation>
            <numerusform>%1 participant sélectionné</numerusform>
            <numerusform>%1 participants sélectionnés</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ConferenceInfoCore</name>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_disconnected_account_message</source>
        <translation>Votre compte est déconnecté</translation>
    </message>
    <message>
        <source>meeting_calendar_export_error_message</source>
        <translation>Le fichier de calendrier n&apos;a pas pu être écrit : %1</translation>
    </message>
</context>
<context>
    <name>ContactSharedFiles</name>
    <message>
        <source>contact_shared_medias_title</source>
        <translation>Médias partagés</translation>
    </message>
    <message>
        <source>contact_shared_documents_title</source>
        <translation>Documents partagés</translation>
    </message>
    <message>
        <source>close_accessible_name</source>
        <translation>Fermer %1</translation>
    </message>
</context>
<context>
    <name>MessageSharedFilesInfos</name>
    <message>
        <source>no_shared_medias</source>
        <translation>Aucun média</translation>
    </message>
    <message>
        <source>no_shared_documents</source>
        <translation>Aucun document</translation>
    </message>
</context>
<context>
    <name>MessageInfosLayout</name>
    <message>
        <source>return_accessible_name</source>
        <translation>Retour</translation>
    </message>
</context>
<context>
    <name>CallControlBar</name>
    <message>
        <source>call_action_accept_call</source>
        <translation>Accepter l&apos;appel</translation>
    </message>
    <message>
        <source>call_action_end_call</source>
        <translation>Terminer l&apos;appel</translation>
    </message>
    <message>
        <source>call_action_pause_call</source>
        <translation>Mettre l&apos;appel en pause</translation>
    </message>
    <message>
        <source>call_action_resume_call</source>
        <translation>Reprendre l&apos;appel</translation>
    </message>
    <message>
        <source>call_action_start_new_call_hint</source>
        <translation>Démarrer un nouvel appel</translation>
    </message>
    <message>
        <source>call_action_transfer_call</source>
        <translation>Transférer l&apos;appel</translation>
    </message>
    <message>
        <source>call_activate_microphone</source>
        <translation>Activer le micro</translation>
    </message>
    <message>
        <source>call_activate_video_hint</source>
        <translation>Activer la vidéo</translation>
    </message>
    <message>
        <source>call_deactivate_microphone</source>
        <translation>Couper le micro</translation>
    </message>
    <message>
        <source>call_deactivate_video_hint</source>
        <translation>Désactiver la vidéo</translation>
    </message>
    <message>
        <source>call_display_call_list_hint</source>
        <translation>Afficher la liste d&apos;appels</translation>
    </message>
    <message>
        <source>call_manage_participants_hint</source>
        <translation>Gérer les participants</translation>
    </message>
    <message>
        <source>call_more_options_hint</source>
        <translation>Plus d&apos;options…</translation>
    </message>
    <message>
        <source>call_open_chat_hint</source>
        <translation>Ouvrir la conversation…</translation>
    </message>
    <message>
        <source>call_rise_hand_hint</source>
        <translation>Lever la main</translation>
    </message>
    <message>
        <source>call_send_reaction_hint</source>
        <translation>Envoyer une réaction</translation>
    </message>
    <message>
        <source>call_share_screen_hint</source>
        <translation>Partager l&apos;écran…</translation>
    </message>
</context>
<context>
    <name>CallHeader</name>
    <message>
        <source>call_dir</source>
        <translation>Appel %1</translation>
    </message>
    <message>
        <source>call_ended</source>
        <translation>Appel terminé</translation>
    </message>
    <message>
        <source>call_paused</source>
        <translation>Appel en pause</translation>
    </message>
    <message>
        <source>call_paused_by_remote</source>
        <translation>Appel mis en pause par le correspondant</translation>
    </message>
    <message>
        <source>conference_paused</source>
        <translation>Réunion en pause</translation>
    </message>
    <message>
        <source>open_statistic_panel_accessible_name</source>
        <translation>Ouvrir le panneau des statistiques</translation>
    </message>
</context>
<context>
    <name>CallListPanel</name>
    <message>
        <source>call_action_merge_calls</source>
        <translation>Fusionner tous les appels</translation>
    </message>
</context>
<context>
    <name>CallMoreOptions</name>
    <message>
        <source>call_action_change_conference_layout</source>
        <translation>Modifier la disposition</translation>
    </message>
    <message>
        <source>call_action_full_screen</source>
        <translation>Mode plein écran</translation>
    </message>
    <message>
        <source>call_action_go_to_settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>call_action_record</source>
        <translation>Enregistrer l&apos;appel</translation>
    </message>
    <message>
        <source>call_action_show_dialer</source>
        <translation>Pavé numérique</translation>
    </message>
    <message>
        <source>call_action_stop_recording</source>
        <translation>Arrêter l&apos;enregistrement</translation>
    </message>
    <message>
        <source>call_activate_speaker_hint</source>
        <translation>Activer le haut-parleur</translation>
    </message>
    <message>
        <source>call_deactivate_speaker_hint</source>
        <translation>Couper le haut-parleur</translation>
    </message>
</context>
<context>
    <name>CallParticipantsPanel</name>
    <message>
        <source>conference_share_link_title</source>
        <translation>Partager le lien de la réunion</translation>
    </message>
    <message>
        <source>copied</source>
        <translation>Copié</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_meeting_address_copied_to_clipboard</source>
        <translation>Le lien de la réunion a été copié dans le presse-papiers</translation>
    </message>
    <message>
        <source>information_popup_meeting_address_copy_failed</source>
        <translation>Le lien de la réunion n&apos;a pas pu être copié</translation>
    </message>
    <message>
        <source>meeting_schedule_add_participants_title</source>
        <translation>Ajouter des participants</translation>
    </message>
    <message numerus="yes">
        <source>conference_participants_list_title</source>
        <translation>
            <numerusform>Participants (%1)</numerusform>
            <numerusform>Participants (%1)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>group_call_participant_selected</source>
        <translation>
            <numerusform>%1 participant sélectionné</numerusform>
            <numerusform>%1 participants sélectionnés</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CallRecordBanner</name>
    <message>
        <source>call_remote_recording</source>
        <translation>%1 enregistre l&apos;appel</translation>
    </message>
    <message>
        <source>call_stop_recording</source>
        <translation>Arrêter l&apos;enregistrement</translation>
    </message>
    <message>
        <source>call_stop_screen_sharing</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>call_user_is_recording</source>
        <translation>Vous enregistrez l&apos;appel</translation>
    </message>
    <message>
        <source>conference_remote_is_recording</source>
        <translation>Quelqu&apos;un enregistre la réunion</translation>
    </message>
    <message>
        <source>conference_user_is_recording</source>
        <translation>Vous enregistrez la réunion</translation>
    </message>
    <message>
        <source>conference_user_is_sharing_screen</source>
        <translation>Vous partagez votre écran</translation>
    </message>
    <message>
        <source>stop_recording_accessible_name</source>
        <translation>Arrêter l&apos;enregistrement</translation>
    </message>
    <message>
        <source>stop_screen_sharing_accessible_name</source>
        <translation>Arrêter le partage d&apos;écran</translation>
    </message>
</context>
<context>
    <name>CallSecurityState</name>
    <message>
        <source>call_not_encrypted</source>
        <translation>Appel non chiffré</translation>
    </message>
    <message>
        <source>call_srtp_point_to_point_encrypted</source>
        <translation>Appel chiffré de point à point</translation>
    </message>
    <message>
        <source>call_dtls_srtp_encrypted</source>
        <translation>Appel chiffré par DTLS-SRTP</translation>
    </message>
    <message>
        <source>call_waiting_for_encryption_info</source>
        <translation>En attente du chiffrement</translation>
    </message>
    <message>
        <source>call_zrtp_end_to_end_encrypted</source>
        <translation>Appel chiffré de bout en bout</translation>
    </message>
    <message>
        <source>call_zrtp_sas_validation_required</source>
        <translation>Vérification requise</translation>
    </message>
    <message>
        <source>conference_end_to_end_encrypted</source>
        <translation>Réunion chiffrée de bout en bout</translation>
    </message>
    <message>
        <source>conference_srtp_point_to_point_encrypted</source>
        <translation>Réunion chiffrée de point à point</translation>
    </message>
    <message>
        <source>conference_not_encrypted</source>
        <translation>Réunion non chiffrée</translation>
    </message>
</context>
<context>
    <name>CallSidePanel</name>
    <message>
        <source>add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>call_action_change_layout</source>
        <translation>Modifier la disposition</translation>
    </message>
    <message>
        <source>call_action_go_to_calls_list</source>
        <translation>Liste d&apos;appels</translation>
    </message>
    <message>
        <source>call_action_go_to_settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>call_action_show_dialer</source>
        <translation>Pavé numérique</translation>
    </message>
    <message>
        <source>call_action_start_new_call</source>
        <translation>Nouvel appel</translation>
    </message>
    <message>
        <source>call_encryption_title</source>
        <translation>Chiffrement</translation>
    </message>
    <message>
        <source>call_stats_title</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <source>call_transfer_current_call_title</source>
        <translation>Transférer %1 à…</translation>
    </message>
    <message>
        <source>conference_action_screen_sharing</source>
        <translation>Partager votre écran</translation>
    </message>
</context>
<context>
    <name>CallTransferPanel</name>
    <message>
        <source>call_transfer_confirm_dialog_message</source>
        <translation>Vous allez transférer %1 à %2.</translation>
    </message>
    <message>
        <source>call_transfer_confirm_dialog_tittle</source>
        <translation>Confirmer le transfert</translation>
    </message>
</context>
<context>
    <name>CallsWindow</name>
    <message>
        <source>call_can_be_trusted_toast</source>
        <translation>Appareil de confiance</translation>
    </message>
    <message>
        <source>call_close_window_dialog_message</source>
        <translation>La fenêtre va être fermée. Cela mettra fin à tous les appels en cours.</translation>
    </message>
    <message>
        <source>call_close_window_dialog_title</source>
        <translation>Terminer tous les appels en cours ?</translation>
    </message>
    <message>
        <source>call_transfer_confirm_dialog_message</source>
        <translation>Vous allez transférer %1 à %2.</translation>
    </message>
    <message>
        <source>call_transfer_confirm_dialog_tittle</source>
        <translation>Confirmer le transfert</translation>
    </message>
    <message>
        <source>call_transfer_failed_toast</source>
        <translation>Le transfert a échoué</translation>
    </message>
    <message>
        <source>call_transfer_in_progress_toast</source>
        <translation>Transfert en cours, veuillez patienter</translation>
    </message>
    <message>
        <source>conference_error_empty_uri</source>
        <translation>La réunion n&apos;a pas pu démarrer : adresse invalide.</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
</context>
<context>
    <name>CallSettingsPanel</name>
    <message>
        <source>close_name_panel_accessible_button</source>
        <translation>Fermer le panneau %1</translation>
    </message>
</context>
<context>
    <name>WaitingRoom</name>
    <message>
        <source>cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>meeting_waiting_room_join</source>
        <translation>Rejoindre</translation>
    </message>
    <message>
        <source>meeting_waiting_room_joining_subtitle</source>
        <translation>Vous allez rejoindre la réunion dans quelques instants...</translation>
    </message>
    <message>
        <source>meeting_waiting_room_joining_title</source>
        <translation>Connexion à la réunion</translation>
    </message>
    <message>
        <source>meeting_waiting_room_title</source>
        <translation>Rejoindre :</translation>
    </message>
</context>
<context>
    <name>CallPage</name>
    <message>
        <source>call_action_start_group_call</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>call_action_start_new_call</source>
        <translation>Nouvel appel</translation>
    </message>
    <message>
        <source>call_forward_to_address_info</source>
        <translation>Transférer les appels vers : </translation>
    </message>
    <message>
        <source>call_forward_to_address_info_voicemail</source>
        <translation>Messagerie vocale</translation>
    </message>
    <message>
        <source>call_history_call_list_title</source>
        <translation>Appels</translation>
    </message>
    <message>
        <source>call_history_empty_title</source>
        <translation>Historique d&apos;appels vide</translation>
    </message>
    <message>
        <source>call_history_list_options_accessible_name</source>
        <translation>Options de l&apos;historique d&apos;appels</translation>
    </message>
    <message>
        <source>call_history_options_accessible_name</source>
        <translation>Options de l&apos;historique d&apos;appels</translation>
    </message>
    <message>
        <source>call_search_in_history</source>
        <translation>Rechercher un appel</translation>
    </message>
    <message>
        <source>call_start_group_call_title</source>
        <translation>Appel de groupe</translation>
    </message>
    <message>
        <source>create_new_call_accessible_name</source>
        <translation>Créer un nouvel appel</translation>
    </message>
    <message>
        <source>group_call_error_must_have_name</source>
        <translation>Un nom doit être donné à l&apos;appel</translation>
    </message>
    <message>
        <source>group_call_error_not_connected</source>
        <translation>Vous n&apos;êtes pas connecté</translation>
    </message>
    <message>
        <source>history_call_start_title</source>
        <translation>Nouvel appel</translation>
    </message>
    <message>
        <source>history_dialog_delete_all_call_logs_message</source>
        <translation>L&apos;historique d&apos;appels sera définitivement supprimé.</translation>
    </message>
    <message>
        <source>history_dialog_delete_all_call_logs_title</source>
        <translation>Supprimer l&apos;historique d&apos;appels ?</translation>
    </message>
    <message>
        <source>history_dialog_delete_call_logs_message</source>
        <translation>L&apos;historique d&apos;appels avec cet utilisateur sera définitivement supprimé.</translation>
    </message>
    <message>
        <source>history_dialog_delete_call_logs_title</source>
        <translation>Supprimer l&apos;historique d&apos;appels ?</translation>
    </message>
    <message>
        <source>history_list_empty_history</source>
        <translation>Aucun appel dans l&apos;historique</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>list_filter_no_result_found</source>
        <translation>Aucun résultat…</translation>
    </message>
    <message>
        <source>menu_add_address_to_contacts</source>
        <translation>Ajouter aux contacts</translation>
    </message>
    <message>
        <source>menu_copy_sip_address</source>
        <translation>Copier l&apos;adresse SIP</translation>
    </message>
    <message>
        <source>menu_delete_history</source>
        <translation>Supprimer l&apos;historique</translation>
    </message>
    <message>
        <source>menu_see_existing_contact</source>
        <translation>Voir le contact</translation>
    </message>
    <message>
        <source>return_to_call_history_accessible_name</source>
        <translation>Retour à l&apos;historique d&apos;appels</translation>
    </message>
    <message>
        <source>sip_address_copied_to_clipboard_message</source>
        <translation>L&apos;adresse a été copiée dans le presse-papiers</translation>
    </message>
    <message>
        <source>sip_address_copied_to_clipboard_toast</source>
        <translation>Adresse SIP copiée</translation>
    </message>
    <message>
        <source>sip_address_copy_to_clipboard_error</source>
        <translation>Erreur lors de la copie de l&apos;adresse</translation>
    </message>
</context>
<context>
    <name>NewCallForm</name>
    <message>
        <source>call_start_group_call_title</source>
        <translation>Appel de groupe</translation>
    </message>
    <message>
        <source>call_transfer_active_calls_label</source>
        <translation>Appel en cours</translation>
    </message>
</context>
<context>
    <name>ChatAudioContent</name>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
</context>
<context>
    <name>ChatMessageInvitationBubble</name>
    <message>
        <source>ics_bubble_meeting_modified</source>
        <translation>La réunion a été modifiée</translation>
    </message>
    <message>
        <source>ics_bubble_meeting_cancelled</source>
        <translation>La réunion a été annulée</translation>
    </message>
    <message>
        <source>ics_bubble_time_range</source>
        <translation>de %1 à %2 (UTC%3)</translation>
    </message>
    <message>
        <source>ics_bubble_description_title</source>
        <translation>Description</translation>
    </message>
    <message numerus="yes">
        <source>ics_bubble_participants</source>
        <translation>
            <numerusform>%1 participant</numerusform>
            <numerusform>%1 participants</numerusform>
        </translation>
    </message>
    <message>
        <source>ics_bubble_join</source>
        <translation>Rejoindre</translation>
    </message>
</context>
<context>
    <name>ContainersTest</name>
    <message>
        <source>bottom_navigation_calls_label</source>
        <translation>Appels</translation>
    </message>
    <message>
        <source>bottom_navigation_contacts_label</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>bottom_navigation_conversations_label</source>
        <translation>Conversations</translation>
    </message>
    <message>
        <source>bottom_navigation_meetings_label</source>
        <translation>Réunions</translation>
    </message>
</context>
<context>
    <name>CreationFormLayout</name>
    <message>
        <source>search_bar_look_for_contact_text</source>
        <translation>Rechercher un contact</translation>
    </message>
</context>
<context>
    <name>GroupCreationFormLayout</name>
    <message>
        <source>group_start_dialog_subject_hint</source>
        <translation>Nom du groupe</translation>
    </message>
    <message>
        <source>required</source>
        <translation>Requis</translation>
    </message>
    <message>
        <source>return_accessible_name</source>
        <translation>Retour</translation>
    </message>
</context>
<context>
    <name>NotificationReceivedCall</name>
    <message>
        <source>call_audio_incoming</source>
        <translation>Appel entrant</translation>
    </message>
    <message>
        <source>dialog_accept</source>
        <translation>Accepter</translation>
    </message>
    <message>
        <source>dialog_deny</source>
        <translation>Refuser</translation>
    </message>
</context>
<context>
    <name>NumericPad</name>
    <message>
        <source>call_accessible_name</source>
        <translation>Appeler</translation>
    </message>
    <message>
        <source>erase_accessible_name</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>numpad_longpress_accessible_name</source>
        <translation>%1, appui long %2</translation>
    </message>
</context>
<context>
    <name>NumericPadPopup</name>
    <message>
        <source>close_numeric_pad_accessible_name</source>
        <translation>Fermer le pavé numérique</translation>
    </message>
    <message>
        <source>numeric_pad_accessible_name</source>
        <translation>Pavé numérique</translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>clear_text_input_acccessibility_label</source>
        <translation>Effacer le texte saisi</translation>
    </message>
    <message>
        <source>open_dialer_acccessibility_label</source>
        <translation>Ouvrir le clavier</translation>
    </message>
</context>
<context>
    <name>ZrtpAuthenticationDialog</name>
    <message>
        <source>call_action_hang_up</source>
        <translation>Raccrocher</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_security_alert_message</source>
        <translation>La confidentialité de votre appel peut être compromise !</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_letters_do_not_match</source>
        <translation>Aucune correspondance</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_letters_do_not_match_text</source>
        <translation>Le code fourni ne correspond pas.</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_local_code_label</source>
        <translation>Votre code :</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_message</source>
        <translation>Pour garantir le chiffrement, nous devons authentifier l&apos;appareil de votre correspondant. Veuillez échanger vos codes :</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_remote_code_label</source>
        <translation>Code correspondant :</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_title</source>
        <translation>Vérification de sécurité</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_warning_message</source>
        <translation>Pour garantir le chiffrement, nous devons authentifier à nouveau l&apos;appareil de votre correspondant. Échangez vos codes :</translation>
    </message>
    <message>
        <source>call_zrtp_sas_validation_skip</source>
        <translation>Ignorer</translation>
    </message>
</context>
</TS>
